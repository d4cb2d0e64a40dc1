#pragma once
// What a screen reader is told of the game's windows: each form with the role it has for the
// player (the main window a frame, the dialogs dialogs, a question an alert) and the error box
// an alert, which a screen reader reads whole when it comes up; radio buttons with the keys
// that choose them; displays that change by themselves kept quiet until the player goes to
// them.

#include <QString>
#include <QWidget>

namespace platform {

// Something said at once to a screen reader, whatever has the focus: a notification that
// shows with its words as its name, which screen readers speak as it appears. It takes no
// room and draws nothing, and it is up only for the moment it is said, so that a window
// shown again does not bring back words already heard.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& words);
};

// A control whose text changes by itself (a clock) tells a screen reader of its changes only
// while it has the keyboard focus; the rest of the time it changes silently. What it shows
// can be read at any time.
void QuietUnlessFocused(QWidget* control);

// Installs the accessible interfaces of the forms, the error box, the announcers and the radio
// buttons, and the filter that keeps quiet controls quiet; once per application object.
// A handler of accessibility events installed before (a test's recorder) gets what the
// screen reader would.
void InstallWindowAccessibility();

}  // namespace platform
