// The yardstick of the start-up benchmark: a Qt Widgets program that shows one empty window,
// maximised as the client's main window is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.showMaximized();
    return QApplication::exec();
}
