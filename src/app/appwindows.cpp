#include "appwindows.h"

#include "core/makerini.h"
#include "core/ui/qtext.h"
#include "mainwin/lodestar.h"
#include "mainwin/newabout.h"
#include "mainwin/supportform.h"
#include "tools/dbupdate.h"

namespace lodestar {

namespace {

// Shows a window that already exists and brings it to the front without blocking its caller.
void bringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

AppWindows::AppWindows(const std::filesystem::path& home) {
    const MakerInfo maker = readMakerInfo(home);

    // The creation order. Windows still to come take their places between these:
    //   main window
    //   options, meta tag generator
    //   database update
    //   Engine Builder, new database, single-site verification, submission check, submission progress,
    //   report progress, Save Project As, Open Project, Batch List, the Engine Builder's save and open
    //   windows, character and word limits, update progress
    //   support window
    //   add-to-batch window
    //   About window
    main_ = std::make_unique<TForm1>(home, maker);
    dbUpdate_ = std::make_unique<DatabaseUpdateWindow>(toQ(maker.newsPage));
    support_ = std::make_unique<SupportWindow>(toQ(maker.supportForm), toQ(maker.supportMail));
    about_ = std::make_unique<AboutWindow>();

    auto* dbUpdate = dbUpdate_.get();
    QObject::connect(main_.get(), &TForm1::databaseVersionChanged, dbUpdate,
                     &DatabaseUpdateWindow::setSiteDbVersion);
    QObject::connect(main_.get(), &TForm1::updateWindowRequested, dbUpdate, [dbUpdate] { bringUp(dbUpdate); });
    QObject::connect(about_.get(), &AboutWindow::checkForUpdatesRequested, dbUpdate,
                     [dbUpdate] { bringUp(dbUpdate); });
    QObject::connect(main_.get(), &TForm1::supportWindowRequested, support_.get(),
                     [support = support_.get()] { bringUp(support); });
    QObject::connect(main_.get(), &TForm1::aboutWindowRequested, about_.get(),
                     [about = about_.get()] { bringUp(about); });
}

AppWindows::~AppWindows() = default;

} // namespace lodestar
