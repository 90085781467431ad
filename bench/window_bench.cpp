// lodestar-bench-window HOME RUNS: the window's run of the project "Bench" in a home made by
// lodestar-bench-home, the whole program's windows on screen (offscreen), started as the user starts
// it: Start, then Submit in Verify Details. Each run is timed from that Submit until Done has
// recorded and saved the results; the project is put back as it was before every run. Prints the
// best time in seconds; fails when a run did not pass every engine or a message came up.
#include "app/appwindows.h"
#include "core/messages.h"
#include "mainwin/mainwindow.h"
#include "submit/ui/windowrun.h"
#include "tools/ui/runcheckwindow.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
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

// Copies the project folders of a fresh home aside, and back before each run and at the end.
class PristineProjects {
public:
    explicit PristineProjects(const fs::path& home)
        : projects_(home / "Projects")
        , copy_(home.parent_path() / (home.filename().string() + ".pristine-projects")) {
        fs::remove_all(copy_);
        fs::copy(projects_, copy_, fs::copy_options::recursive);
    }
    ~PristineProjects() {
        restore();
        fs::remove_all(copy_);
    }
    void restore() const {
        fs::remove_all(projects_);
        fs::copy(copy_, projects_, fs::copy_options::recursive);
    }

private:
    fs::path projects_, copy_;
};

// One run as the user starts it; seconds from Submit in Verify Details to the end of Done.
double timedRun(AppWindows& windows) {
    MainWindow& main = windows.mainWindow();
    main.findChild<QAction*>(QStringLiteral("StartM"))->trigger();
    QPushButton* submit = windows.runCheck().ActionButton;
    if (!windows.runCheck().isVisible() || !submit->isEnabled()) throw std::runtime_error("Verify Details refused the run");
    // What opening the project and Start left for the event loop (laying out the lists they filled)
    // is done before a user can click Submit: Verify Details is on screen only after it.
    QCoreApplication::processEvents();
    QEventLoop loop;
    QObject::connect(&windows.run(), &WindowRun::finished, &loop, &QEventLoop::quit);
    const auto start = std::chrono::steady_clock::now();
    submit->click();
    loop.exec();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lodestar-bench-window HOME RUNS\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const fs::path home = fs::absolute(argv[1]);
    const int runs = std::max(1, std::stoi(argv[2]));
    std::vector<std::string> messages;
    setMessageHandler([&](MessageKind, const std::string& text, MessageButtons buttons) {
        messages.push_back(text);
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::No
                                                                                          : MessageAnswer::Ok;
    });
    try {
        PristineProjects pristine(home);
        AppWindows windows(home);
        windows.mainWindow().show();
        const size_t engines = windows.mainWindow().engineListNames().size();
        double best = 0;
        for (int r = 0; r < runs; ++r) {
            pristine.restore();
            if (!windows.mainWindow().openProjectNamed("Bench")) throw std::runtime_error("cannot open Bench");
            const double seconds = timedRun(windows);
            const RunSummary summary = windows.run().lastSummary();
            if (summary.passed != engines || summary.failed || summary.refused || summary.skipped)
                throw std::runtime_error("unexpected run result: " + summaryLine(summary));
            best = r == 0 ? seconds : std::min(best, seconds);
        }
        if (!messages.empty()) throw std::runtime_error("a message came up: " + messages.front());
        std::printf("%.3f\n", best);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lodestar-bench-window: %s\n", e.what());
        for (const auto& text : messages)
            std::fprintf(stderr, "  message: %s\n", text.c_str());
        return 1;
    }
    return 0;
}
