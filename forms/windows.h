#pragma once
// The six windows of the game: created at start-up in their order, destroyed at the end the
// last created first. The program and the tests both make them here.

#include <QStringList>

namespace game {
struct Settings;
}  // namespace game

namespace platform {
class Application;
}  // namespace platform

namespace forms {

// Every file the game reads from its "bitmap" folder, as the game names them: the pictures of
// the rules and the cues' sounds. A folder is the game's data when it holds one of them.
QStringList DataFiles();

// Creates Form1, Form2, Form3, Form5, Form6 and Form7, in this order, hidden; each creation
// handler runs inside it.
void CreateWindows(platform::Application& application);

// A player's settings in force before the first game, as if a parent had set them in the
// settings dialog and pressed "OK" (the dialog's controls show them; a division ticks no
// operation), the sound as the sound command leaves it, the practice and its threshold, and
// the lock: locked settings grey the menu command "Paramètres du jeu". Call between
// CreateWindows and the first game.
void ApplySettings(const game::Settings& settings);

// Destroys the windows that exist, Form7 first and Form1 last, and clears their references.
// The main window's media player cuts a cue still sounding as it goes.
void DestroyWindows();

}  // namespace forms
