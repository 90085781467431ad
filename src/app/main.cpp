#include "appwindows.h"

#include "core/home.h"
#include "core/messages.h"
#include "mainwin/mainwindow.h"
#include "mainwin/splashwindow.h"
#include "widgets/messagebox.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The embedded browsers share one graphics context with the windows; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    lodestar::installMessageBoxHandler();
    try {
        lodestar::enterHome();
        // Shown and painted before anything slow happens; it closes itself once the event loop runs.
        (new lodestar::SplashWindow)->show();
        QApplication::processEvents();
        QApplication::setApplicationDisplayName(QStringLiteral("Lodestar Professional"));

        lodestar::AppWindows windows(lodestar::homeDir());
        // The program ends with the main window, whatever other windows are still open.
        QObject::connect(&windows.mainWindow(), &lodestar::MainWindow::closed, &app, &QCoreApplication::quit);
        windows.mainWindow().show();
        return app.exec();
    } catch (const std::exception& error) {
        lodestar::showMessage(lodestar::MessageKind::Error, error.what());
        return 1;
    }
}
