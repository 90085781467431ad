// lodestar-bench-bare-window: the yardstick of the program's start-up, a bare Qt main window shown and
// painted, then the end.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(730, 560);
    window.show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return 0;
}
