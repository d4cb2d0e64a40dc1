/*
 * Records what the rules do to the window as lines in log and applies the effect to plain fields
 * that tests read back. The loading and cue operations log first and throw FakeLoadError when a
 * test has listed the file or cue, so a failed attempt is logged but leaves the field as it was.
 * The two dialog operations run a test's callback while they are open, standing in for a nested
 * message loop. The remaining helpers drive the rules from outside, by ticking, pressing the
 * dialog's buttons or setting up a fresh process.
 */
#include "fake_window.h"

#include <stdexcept>

using game::Box;
using game::Cue;

namespace {

const char* BoxName(Box box) {
    switch (box) {
    case Box::Edit1:
        return "Edit1";
    case Box::edit2:
        return "edit2";
    case Box::edit3:
        return "edit3";
    case Box::edit4:
        return "edit4";
    case Box::Edit5:
        return "Edit5";
    case Box::Edit6:
        return "Edit6";
    }
    return "?";
}

const char* CueName(Cue cue) {
    switch (cue) {
    case Cue::Step:
        return "Step";
    case Cue::Win:
        return "Win";
    case Cue::Wrong:
        return "Wrong";
    case Cue::Loss:
        return "Loss";
    }
    return "?";
}

// Static, because the captureless lambda installed by FreshProcess reads it whenever it is called,
// after that function has returned.
std::uint32_t fixedTimeOfDay = 0;

}  // namespace

void FakeWindow::SetText(Box box, const std::string& value) {
    log.push_back(std::string("SetText ") + BoxName(box) + " " + value);
    text[box] = value;
}

std::string FakeWindow::Text(Box box) {
    // Reading a box that was never written adds an empty entry to the map and returns an empty
    // text.
    return text[box];
}

void FakeWindow::SetSign(const std::string& value) {
    log.push_back("SetSign " + value);
    sign = value;
}

void FakeWindow::ShowBanner(bool visible) {
    log.push_back(visible ? "ShowBanner" : "HideBanner");
    bannerVisible = visible;
}

void FakeWindow::LoadPicture(const std::string& fileName) {
    log.push_back("LoadPicture " + fileName);
    if (missingFiles.count(fileName)) throw FakeLoadError("Impossible d'ouvrir le fichier " + fileName);
    picture = fileName;
}

void FakeWindow::LoadGlyph(const std::string& fileName) {
    log.push_back("LoadGlyph " + fileName);
    if (missingFiles.count(fileName)) throw FakeLoadError("Impossible d'ouvrir le fichier " + fileName);
    glyph = fileName;
}

void FakeWindow::FocusAnswer() {
    log.push_back("FocusAnswer");
    ++focusCount;
}

void FakeWindow::PlayCue(Cue cue) {
    log.push_back(std::string("PlayCue ") + CueName(cue));
    if (failingCues.count(cue)) throw FakeLoadError("Code d'erreur inconnu");
    cues.push_back(cue);
}

void FakeWindow::ShowReward() {
    log.push_back("ShowReward");
    ++rewardShown;
    rewardVisible = true;
}

void FakeWindow::ShowPlayAgain() {
    log.push_back("ShowPlayAgain");
    if (playAgainOpen) return;  // the one dialog is already open and stays so
    ++playAgainShown;
    playAgainOpen = true;
    // Nested ticks or judgements run here with the outer call still on the stack, so playAgainOpen
    // must already be set for a second ShowPlayAgain to return early.
    if (whilePlayAgainOpen) whilePlayAgainOpen(*this);
    playAgainOpen = false;
}

bool FakeWindow::ShowResult(const std::string& result, const std::string& spoken) {
    log.push_back("ShowResult " + result + " (" + spoken + ")");
    text[Box::edit3] = result;
    resultShown = true;
    if (whileResultShown) whileResultShown(*this);
    resultShown = false;
    // Cleared after the callback, so text it typed into edit3 does not outlast the result.
    text[Box::edit3].clear();
    return !closing;
}

std::string FakeWindow::RightAnswer() {
    const std::int32_t a = Operand(Box::Edit1);
    const std::int32_t b = Operand(Box::edit2);
    switch (game::Operation) {
    case game::Subtraction:
        return game::FormatInteger(game::WrapSub(a, b));
    case game::Multiplication:
        return game::FormatInteger(game::WrapMul(a, b));
    case game::Division:
        // A zero divisor has the answer 0, matching the judgement's expected result for 7 / 0.
        return game::FormatInteger(b == 0 ? 0 : a / b);
    default:
        return game::FormatInteger(game::WrapAdd(a, b));
    }
}

std::vector<std::string> FakeWindow::PictureTicks(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
        // Only lines this tick added are scanned; 12 is the length of the prefix, which leaves the
        // file name. If the tick throws, the names gathered so far are lost with the exception.
        const std::size_t logSize = log.size();
        game::PictureTick(*this);
        for (std::size_t k = logSize; k < log.size(); ++k)
            if (log[k].rfind("LoadPicture ", 0) == 0) shown.push_back(log[k].substr(12));
    }
    return shown;
}

std::vector<std::string> FakeWindow::PictureTicksOneByOne(int n) {
    std::vector<std::string> perTick;
    for (int i = 0; i < n; ++i) {
        std::string loaded;
        // Running one tick at a time keeps the ticks apart, which the flat list from PictureTicks
        // cannot do.
        for (const std::string& name : PictureTicks(1)) loaded += (loaded.empty() ? "" : "+") + name;
        perTick.push_back(loaded.empty() ? "-" : loaded);
    }
    return perTick;
}

std::vector<std::string> FakeWindow::ClockTicks(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
        game::ClockTick(*this);
        shown.push_back(text[Box::edit4]);
    }
    return shown;
}

void FakeWindow::Oui() {
    log.push_back("OUI");
    game::ResetForNextGame();
    rewardVisible = false;
    game::RestoreClockForNextGame();
}

void FakeWindow::Non() {
    log.push_back("NON");
    game::ClockRunning = true;
    rewardVisible = false;
    // Makes a ShowResult in progress return false once its callback ends.
    closing = true;
}

void FakeWindow::Close() {
    log.push_back("Close");
    closing = true;
}

std::vector<std::string> FakeWindow::MaskedLog() const {
    std::vector<std::string> masked;
    for (const std::string& line : log) {
        if (line.rfind("SetText Edit1 ", 0) == 0)
            masked.push_back("SetText Edit1 *");
        else if (line.rfind("SetText edit2 ", 0) == 0)
            masked.push_back("SetText edit2 *");
        else
            masked.push_back(line);
    }
    return masked;
}

void FreshProcess(FakeWindow& window, std::uint32_t timeOfDay) {
    game::ResetProcessState();
    fixedTimeOfDay = timeOfDay;
    game::TimeOfDay = [] { return fixedTimeOfDay; };
    game::FormCreate(window);
}
