#pragma once
// The game's help: our own viewer for the help file "vostrel.hlp" (its format: helpfile.h).

#include "platform/help/helpfile.h"

#include <QList>
#include <QString>

class QWidget;

namespace platform {

// The window the help viewer is opened for, and the parts of it that the viewer must never hide.
struct HelpBeside {
    const QWidget* window = nullptr;
    QList<const QWidget*> keepInSight;
};

// The help viewer: one top-level window of its own, "Aide de VOSTREL", with a "Sommaire" tab
// (the topics), an "Index" tab (keywords and a filter) and the text of the chosen topic.
// It is not a game window and has no parent; nothing in it blocks or waits.
class HelpViewer {
public:
    // Reads helpFile afresh, shows the viewer at its contents (the first topic) and brings it
    // to the front; returns at once. A second call reuses the same window. A file that cannot
    // be shown is reported inside the viewer's window; nothing is thrown.
    //
    // Where it opens: beside beside.window, on its right where the screen has room for the
    // viewer at 320 pixels wide or more, else on its left, as wide as that room allows up to
    // its normal width; where neither side has that room, over the window but never over
    // beside.keepInSight. Without a visible window, centred on the screen. Always wholly on
    // the screen, frame and title bar included; narrow, it puts its contents above the text.
    // Once the user has moved or resized it, later calls leave it where the user put it.
    static void ShowContents(const QString& helpFile, const HelpBeside& beside = {});

    // The same, opened at the topic whose name ("@sujet") is `topic`, or at the first topic
    // when the file has none of that name.
    static void ShowTopic(const QString& helpFile, const QString& topic, const HelpBeside& beside = {});

    // Closes and destroys the viewer, if it exists. Called when the game ends.
    static void Quit();

    // The viewer's window while it exists, else null (for tests and diagnostics).
    static QWidget* Window();
};

}  // namespace platform
