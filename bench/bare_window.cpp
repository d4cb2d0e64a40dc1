// The reference for the start-up measurement: the plainest Qt Widgets window that shows text, a
// label and a line edit with the focus, shown at once. Fonts are part of every real window, so
// a window without any text would flatter nothing.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(332, 492);
    QLabel label(QStringLiteral("3 + 4 ="), &window);
    label.setGeometry(14, 361, 120, 28);
    QLineEdit edit(&window);
    edit.setGeometry(238, 353, 73, 40);
    edit.setFocus();
    window.show();
    return QApplication::exec();
}
