#pragma once
// The game's help: our own viewer for the help file "vostrel.hlp" (its format: helpfile.h).

#include "platform/help/helpfile.h"

#include <QString>

class QWidget;

namespace platform {

// The help viewer: one top-level window of its own, "Aide de VOSTREL", with a "Sommaire" tab
// (the topics), an "Index" tab (keywords and a filter) and the text of the chosen topic.
// It is not a game window and has no parent; nothing in it blocks or waits.
class HelpViewer {
public:
    // Reads helpFile afresh, shows the viewer at its contents (the first topic) and brings it
    // to the front; returns at once. A second call reuses the same window. A file that cannot
    // be shown is reported inside the viewer's window; nothing is thrown.
    static void ShowContents(const QString& helpFile);

    // Closes and destroys the viewer, if it exists. Called when the game ends.
    static void Quit();

    // The viewer's window while it exists, else null (for tests and diagnostics).
    static QWidget* Window();
};

}  // namespace platform
