#include "opendialog.h"

#include "filelisting.h"

#include "platform/core/form.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

bool OpenDialog::Execute(QWidget* owner) {
    const QString folderBefore = QDir::currentPath();
    // Qt's own dialog rather than the desktop's: it speaks the French of the application and
    // behaves the same on every desktop.
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileListing(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);

    const bool accepted = ExecOverForms(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (accepted) FileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();

    // The focus comes back to the chooser, as it would from the desktop's own dialog.
    if (owner && owner->isVisible()) owner->activateWindow();

    // Relative names of the game's files are read from the current folder, so whatever
    // folder the player browsed to, the dialog must leave it as it was.
    if (QDir::currentPath() != folderBefore) QDir::setCurrent(folderBefore);
    return accepted;
}

}  // namespace platform
