// What a user waits for in the window, in a home made by lodestar-bench-home (the project "Bench", every
// engine ticked), with the program's own windows (offscreen):
//
//   lodestar-bench-window-open HOME RUNS   opening "Bench" from the Sites page until its report table is
//                                          shown, then Start until Verify Details is shown; best of RUNS,
//                                          each in windows made afresh, printed as "OPEN VERIFY" seconds
//   lodestar-bench-window-open HOME show   the main window shown and painted, then the program ends: the
//                                          start-up, timed from outside beside lodestar-bench-bare-window
#include "app/appwindows.h"
#include "core/messages.h"
#include "mainwin/mainwindow.h"
#include "tools/ui/runcheckwindow.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lodestar;

namespace {

// The navigation bar's rows of the pages timed here.
constexpr int kSitesRow = 2;
constexpr int kReportRow = 4;

// What a change left for the event loop (layouts, the paint of what is shown) is done: only then does
// the user see it.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Waits {
    double open = 0, verify = 0;
};

Waits timedWaits(const fs::path& home) {
    AppWindows windows(home);
    MainWindow& main = windows.mainWindow();
    main.show();
    auto* navigation = main.findChild<QListWidget*>(QStringLiteral("NavigationList"));
    navigation->setCurrentRow(kSitesRow);
    settle();

    Waits waits;
    auto start = std::chrono::steady_clock::now();
    if (!main.openProjectNamed("Bench")) throw std::runtime_error("cannot open Bench");
    settle();
    navigation->setCurrentRow(kReportRow);
    settle();
    waits.open = since(start);

    start = std::chrono::steady_clock::now();
    main.findChild<QAction*>(QStringLiteral("StartM"))->trigger();
    settle();
    waits.verify = since(start);
    if (!windows.runCheck().isVisible() || !windows.runCheck().ActionButton->isEnabled())
        throw std::runtime_error("Verify Details refused the run");
    windows.runCheck().close();
    return waits;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lodestar-bench-window-open HOME RUNS|show\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const fs::path home = fs::absolute(argv[1]);
    std::vector<std::string> messages;
    setMessageHandler([&](MessageKind, const std::string& text, MessageButtons) {
        messages.push_back(text);
        return MessageAnswer::Ok;
    });
    try {
        if (std::string(argv[2]) == "show") {
            AppWindows windows(home);
            windows.mainWindow().show();
            settle();
            return 0;
        }
        const int runs = std::max(1, std::stoi(argv[2]));
        Waits best;
        for (int r = 0; r < runs; ++r) {
            const Waits waits = timedWaits(home);
            best.open = r == 0 ? waits.open : std::min(best.open, waits.open);
            best.verify = r == 0 ? waits.verify : std::min(best.verify, waits.verify);
        }
        if (!messages.empty()) throw std::runtime_error("a message came up: " + messages.front());
        std::printf("%.3f %.3f\n", best.open, best.verify);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lodestar-bench-window-open: %s\n", e.what());
        for (const auto& text : messages)
            std::fprintf(stderr, "  message: %s\n", text.c_str());
        return 1;
    }
    return 0;
}
