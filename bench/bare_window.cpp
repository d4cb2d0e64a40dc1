// The reference for the start-up measurement: the plainest Qt Widgets window, shown at once.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(332, 492);
    window.show();
    return QApplication::exec();
}
