#pragma once
// What a screen reader is told of the game's windows: each form with the role it has for the
// player (the main window a frame, the dialogs dialogs, a question an alert) and the error box
// an alert, which a screen reader reads whole when it comes up.

#include <QString>
#include <QWidget>

namespace platform {

// Something said at once to a screen reader, whatever has the focus: a notification that
// shows with its words as its name, which screen readers speak as it appears. It takes no
// room and draws nothing.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& words);
};

// Installs the accessible interfaces of the forms, the error box and the announcers; once is
// enough.
void InstallWindowAccessibility();

}  // namespace platform
