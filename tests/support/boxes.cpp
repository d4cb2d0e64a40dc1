/*
 * Finds the visible message box or file dialog by type among the application's top-level widgets,
 * so a test needs no pointer from the code that opened it.
 */
#include "boxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

template <typename Window>
Window* OpenWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) return window;
    return nullptr;
}

}  // namespace

QMessageBox* OpenErrorBox() {
    return OpenWindow<QMessageBox>();
}

int OpenErrorBoxes() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++count;
    return count;
}

QString TakeErrorBox() {
    QMessageBox* box = OpenErrorBox();
    if (!box) return {};
    // Read before accept(), since closing can destroy a box that deletes itself on close.
    const QString text = box->text();
    box->accept();
    return text;
}

QFileDialog* OpenFileDialog() {
    return OpenWindow<QFileDialog>();
}
