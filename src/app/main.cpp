#include "appwindows.h"
#include "windowcommandline.h"

#include "core/home.h"
#include "core/messages.h"
#include "core/programversion.h"
#include "mainwin/mainwindow.h"
#include "mainwin/splashwindow.h"
#include "widgets/messagebox.h"

#include <QApplication>

#include <cstdio>

namespace {

std::vector<std::string> arguments(const QStringList& list) {
    std::vector<std::string> args;
    for (qsizetype i = 1; i < list.size(); ++i)
        args.push_back(list[i].toStdString());
    return args;
}

} // namespace

int main(int argc, char* argv[]) {
    // --help and --version are answered before the application starts, so they need no display.
    const auto early = lodestar::readWindowCommandLine(std::vector<std::string>(argv + 1, argv + argc), true);
    if (early.help) {
        std::fputs(lodestar::windowHelpText().c_str(), stdout);
        return 0;
    }
    if (early.version) {
        std::printf("%s\n", lodestar::versionText("lodestar", lodestar::locateHome(early.home)).c_str());
        return 0;
    }

    // The embedded browsers share one graphics context with the windows; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const auto line = lodestar::readWindowCommandLine(arguments(QCoreApplication::arguments()), false);
    if (!line.error.empty()) {
        std::fprintf(stderr, "lodestar: %s\nusage: lodestar [OPTIONS]\nRun \"lodestar --help\" for more.\n",
                     line.error.c_str());
        return 2;
    }
    QGuiApplication::setDesktopFileName(QString::fromLatin1(lodestar::kApplicationId));
    lodestar::installMessageBoxHandler();
    try {
        lodestar::enterHome(line.home);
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
        // Said on stderr too: a home refused at a terminal or in a script is read there.
        std::fprintf(stderr, "lodestar: %s\n", error.what());
        lodestar::showMessage(lodestar::MessageKind::Error, error.what());
        return 1;
    }
}
