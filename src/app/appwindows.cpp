#include "appwindows.h"

#include "core/makerini.h"
#include "core/ui/qtext.h"
#include "data/ui/openform.h"
#include "data/ui/saveform.h"
#include "mainwin/lodestar.h"
#include "mainwin/newabout.h"
#include "mainwin/supportform.h"
#include "submit/ui/submitting.h"
#include "submit/ui/windowrun.h"
#include "tools/dbupdate.h"
#include "tools/optionsform.h"
#include "tools/verifysubmit.h"

#include <QLineEdit>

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
    //   Engine Builder, new database, single-site verification, [submission check, submission progress],
    //   report progress, [Save Project As, Open Project], Batch List, the Engine Builder's save and open
    //   windows, character and word limits, update progress
    //   support window
    //   add-to-batch window
    //   About window
    main_ = std::make_unique<TForm1>(home, maker);
    options_ = std::make_unique<TForm2>(home);
    dbUpdate_ = std::make_unique<DatabaseUpdateWindow>(toQ(maker.newsPage));
    runCheck_ = std::make_unique<TForm8>();
    submitting_ = std::make_unique<SubmittingWindow>();
    saveProject_ = std::make_unique<SaveProjectWindow>();
    openProject_ = std::make_unique<OpenProjectWindow>(home);
    support_ = std::make_unique<SupportWindow>(toQ(maker.supportForm), toQ(maker.supportMail));
    about_ = std::make_unique<AboutWindow>();
    run_ = std::make_unique<WindowRun>(
        *main_, *submitting_, [options = options_.get()] { return options->currentOptions(); }, home);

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

    TForm1* main = main_.get();
    main->setProjectSettings(options_.get());
    QObject::connect(main, &TForm1::optionsWindowRequested, options_.get(),
                     [options = options_.get()] { bringUp(options); });
    auto* saveProject = saveProject_.get();
    QObject::connect(main, &TForm1::saveAsWindowRequested, saveProject, [saveProject] { bringUp(saveProject); });
    QObject::connect(main, &TForm1::saveAsNameChanged, saveProject->NameEdit, &QLineEdit::setText);
    QObject::connect(saveProject, &SaveProjectWindow::saveRequested, main,
                     [main, saveProject](const QString& name) {
                         if (main->saveProjectAs(fromQ(name))) saveProject->close();
                     });
    auto* openProject = openProject_.get();
    QObject::connect(main, &TForm1::openWindowRequested, openProject, [openProject] { bringUp(openProject); });
    QObject::connect(main, &TForm1::openNameChanged, openProject->NameEdit, &QLineEdit::setText);
    QObject::connect(openProject, &OpenProjectWindow::openRequested, main,
                     [main, openProject](const QString& name) {
                         if (main->openProjectNamed(fromQ(name))) openProject->close();
                     });

    auto* runCheck = runCheck_.get();
    QObject::connect(main, &TForm1::runCheckRequested, runCheck, [main, runCheck](bool addToBatch) {
        runCheck->showFor(addToBatch ? TForm8::Action::Add : TForm8::Action::Submit,
                          main->currentProjectState().profile);
    });
    QObject::connect(runCheck, &TForm8::submitRequested, run_.get(), &WindowRun::start);
    // "Add" reaches the batch list once that window exists.
}

AppWindows::~AppWindows() = default;

} // namespace lodestar
