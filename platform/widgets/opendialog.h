#pragma once
// The open-file dialog: every file listed, no title, folder or name of its own. FileName is
// the full path of the last file accepted in it (empty until one is) and is where the dialog's
// name box starts. The process's current folder is the same after the dialog as before.

#include <QString>

class QWidget;

namespace platform {

class OpenDialog {
public:
    QString FileName;
    // Runs the dialog modally over owner; true when a file was accepted.
    bool Execute(QWidget* owner);
};

}  // namespace platform
