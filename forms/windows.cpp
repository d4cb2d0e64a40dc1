/*
 * Creates and destroys the six windows behind the global form pointers, lists the picture and
 * sound files, and puts a player's settings in force. Applying settings dereferences Form1 and
 * Form3, so it must come between creation and destruction.
 */
#include "windows.h"

#include "a_propos.h"
#include "bravo.h"
#include "image.h"
#include "msg.h"
#include "param.h"
#include "vostrel.h"

#include "game/events.h"
#include "game/rules.h"
#include "platform/core/application.h"

namespace forms {

namespace {

// Taken by reference so that the global itself becomes null, which checks such as `if (Form1)`
// depend on.
template <typename T>
void Destroy(T*& window) {
    delete window;
    window = nullptr;
}

}  // namespace

QStringList DataFiles() {
    QStringList files;
    for (const std::string& name : game::PictureFiles()) files << QString::fromStdString(name);
    for (const game::Cue cue : {game::Cue::Step, game::Cue::Win, game::Cue::Wrong, game::Cue::Loss})
        files << QString::fromUtf8(TForm1::CueFile(cue));
    return files;
}

void CreateWindows(platform::Application& application) {
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form5);
    application.CreateForm(Form6);
    application.CreateForm(Form7);
}

void ApplySettings(const game::Settings& settings) {
    // Must come first: the next call reads the controls. With clockOn false, the time limit fills
    // its edit but never reaches the game.
    Form3->ShowSettings(settings);
    Form3->ApplySettings();
    // The dialog has no button for division: none is ticked, and its "OK" keeps the operation.
    if (settings.operation == game::Division) game::Operation = game::Division;
    game::PracticeMode = settings.practice;
    game::Threshold = settings.thresholdMs;
    game::SettingsLocked = settings.locked;
    Form1->LockSettings(settings.locked);
    // The click toggles, so it runs only on a difference; it also updates the caption.
    if (game::SoundOn != settings.soundOn) Form1->Sonactiv1Click();
}

// Reverse of creation: Form1, which Form3 calls when closing, goes last.
void DestroyWindows() {
    Destroy(Form7);
    Destroy(Form6);
    Destroy(Form5);
    Destroy(Form3);
    Destroy(Form2);
    Destroy(Form1);
}

}  // namespace forms
