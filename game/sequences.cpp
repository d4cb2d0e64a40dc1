/*
 * Holds the picture names and plays them. Other rules start a sequence by setting FrameIndex and
 * FrameEnd; PictureTick then shows one slot per call until the two meet. A loss overwrites slots 1
 * to 6 of the shared table, and the restart step puts the starting names back.
 */
#include "rules.h"

#include <algorithm>

namespace game {

const FrameTable& GameStartFrames() {
    // Three slots a row.
    // clang-format off
    static const FrameTable frames = {
        "bitmap\\vostrel1.bmp", "bitmap\\vostrel2.bmp",  "bitmap\\vostrel3.bmp",
        "bitmap\\vostrel4.bmp", "bitmap\\vostrel5.bmp",  "bitmap\\vostrel6.bmp",
        "bitmap\\vostrel7.bmp", "bitmap\\vostrel8.bmp",  "bitmap\\vostrel9.bmp",
        "bitmap\\vostrel1.bmp", "bitmap\\vostrel1.bmp",  "bitmap\\vostrel1.bmp",
        "bitmap\\vostrel1.bmp", "bitmap\\vostrel1.bmp",  "bitmap\\vostrel1.bmp",
        "bitmap\\vostrel10.bmp", "bitmap\\vostrel11.bmp", "bitmap\\vostrel12.bmp",
    };
    // clang-format on
    return frames;
}

const std::array<std::string, 6>& LossFrames() {
    static const std::array<std::string, 6> loss = {
        "bitmap\\vostrel1.bmp",   "bitmap\\vostrel100.bmp", "bitmap\\vostrel101.bmp",
        "bitmap\\vostrel102.bmp", "bitmap\\vostrel103.bmp", "bitmap\\vostrel104.bmp",
    };
    return loss;
}

// LossEnd is 7, so a loss plays slots 1 to 6, the ones replaced here. Slots count from 1 and the
// array from 0.
void PutLossFrames() {
    for (std::int32_t slot = 1; slot <= 6; ++slot) FrameSlot(slot) = LossFrames()[slot - 1];
}

// The frame table repeats names and shares some with the other lists, so a name is added only when
// not yet present; the order is that of first appearance.
std::vector<std::string> PictureFiles() {
    std::vector<std::string> files;
    const auto add = [&files](const std::string& name) {
        if (std::find(files.begin(), files.end(), name) == files.end()) files.push_back(name);
    };
    for (const std::string& name : GameStartFrames()) add(name);
    for (const std::string& name : LossFrames()) add(name);
    for (const std::string& name : {GlyphPlaying, GlyphLost, DefaultRewardPicture}) add(name);
    return files;
}

namespace {

void RestartStep(MainWindow& window) {
    ShowOperationSign(window);
    // Six slots are enough, since PutLossFrames changes no others.
    for (std::int32_t slot = 1; slot <= 6; ++slot) FrameSlot(slot) = GameStartFrames()[slot - 1];
    window.ShowBanner(false);
    window.LoadGlyph(GlyphPlaying);
    window.SetText(Box::edit3, "");
    // Cleared last: if an operation above throws, the step stays due and the next tick runs it
    // again from the top.
    RestartPending = 0;
}

}  // namespace

void PictureTick(MainWindow& window) {
    // ResetForNextGame leaves FrameIndex at 1 and FrameEnd at 2, so this same tick goes on to show
    // slot 1 and the sequence ends.
    if (RestartPending == 1) RestartStep(window);
    // FrameIndex only ever runs from 1 up to a FrameEnd of at most 18, so a playing sequence
    // always names a slot of the table.
    if (FrameIndex < FrameEnd && FrameIndex >= 1 && FrameIndex <= FrameSlots) {
        // Loaded before the index moves on: when loading throws, the next tick tries the same slot
        // again.
        window.LoadPicture(FrameSlot(FrameIndex));
        FrameIndex = WrapAdd(FrameIndex, 1);
    }
}

}  // namespace game
