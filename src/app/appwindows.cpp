#include "appwindows.h"

#include "core/makerini.h"
#include "core/messages.h"
#include "core/ui/qtext.h"
#include "data/ui/openform.h"
#include "data/ui/saveform.h"
#include "mainwin/lodestar.h"
#include "mainwin/newabout.h"
#include "mainwin/sitespage.h"
#include "mainwin/supportform.h"
#include "report/ui/reportprogress.h"
#include "submit/ui/addtobatchlist.h"
#include "submit/ui/batchlist.h"
#include "submit/ui/submitting.h"
#include "submit/ui/windowbatch.h"
#include "submit/ui/windowrun.h"
#include "tools/dbupdate.h"
#include "tools/optionsform.h"
#include "tools/updatesprogress.h"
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
    //   [report progress, Save Project As, Open Project, Batch List], the Engine Builder's save and open
    //   windows, character and word limits, [update progress]
    //   support window
    //   [add-to-batch window]
    //   About window
    main_ = std::make_unique<TForm1>(home, maker);
    options_ = std::make_unique<TForm2>(home);
    dbUpdate_ = std::make_unique<DatabaseUpdateWindow>(
        toQ(maker.newsPage), maker.updateList, home,
        [options = options_.get()] { return options->currentOptions().connection; });
    runCheck_ = std::make_unique<TForm8>();
    submitting_ = std::make_unique<SubmittingWindow>();
    reportProgress_ = std::make_unique<Reportprogress>();
    saveProject_ = std::make_unique<SaveProjectWindow>();
    openProject_ = std::make_unique<OpenProjectWindow>(home);
    batchList_ = std::make_unique<Batchlist>(home, [main = main_.get()] {
        return ProjectContext{main->engineListNames(), main->Sites->siteNames()};
    });
    updatesProgress_ = std::make_unique<Updatesprogress>();
    support_ = std::make_unique<SupportWindow>(toQ(maker.supportForm), toQ(maker.supportMail));
    includeProject_ = std::make_unique<Addtobatchlist>(home);
    about_ = std::make_unique<AboutWindow>();
    run_ = std::make_unique<WindowRun>(
        *main_, *submitting_, [options = options_.get()] { return options->currentOptions(); }, home);
    batch_ = std::make_unique<WindowBatch>(*main_, *run_, home);

    auto* dbUpdate = dbUpdate_.get();
    dbUpdate->setProgressWindow(*updatesProgress_);
    QObject::connect(dbUpdate, &DatabaseUpdateWindow::databaseInstalled, main_.get(),
                     &TForm1::reloadEngineDatabase);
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
        runCheck->showFor(addToBatch ? TForm8::Action::Add : TForm8::Action::Submit, main->currentProfile());
    });
    QObject::connect(runCheck, &TForm8::submitRequested, run_.get(), &WindowRun::start);

    auto* reportProgress = reportProgress_.get();
    QObject::connect(main, &TForm1::htmlReportProgress, reportProgress, &Reportprogress::setProgress);
    QObject::connect(main, &TForm1::htmlReportEnded, reportProgress, &QWidget::hide);

    connectBatchList();
}

void AppWindows::connectBatchList() {
    TForm1* main = main_.get();
    auto* batchList = batchList_.get();
    auto* include = includeProject_.get();
    auto* batch = batch_.get();
    QObject::connect(main, &TForm1::batchListRequested, batchList, [batchList] { bringUp(batchList); });
    QObject::connect(batchList, &Batchlist::includeWindowRequested, include, [include] { bringUp(include); });
    QObject::connect(include, &Addtobatchlist::includeRequested, batchList, &Batchlist::appendProject);
    QObject::connect(batchList, &Batchlist::optionsWindowRequested, options_.get(),
                     [options = options_.get()] { bringUp(options); });
    QObject::connect(batchList, &Batchlist::startRequested, batch,
                     [batch, batchList] { batch->start(batchList->entries()); });
    QObject::connect(batch, &WindowBatch::projectStarting, batchList, &QWidget::close);
    QObject::connect(
        runCheck_.get(), &TForm8::addRequested, batchList,
        [main, batchList, saveProject = saveProject_.get(), openProject = openProject_.get()] {
            if (main->state.projectDir.empty()) {
                showMessage(MessageKind::Information, "Please Save Project.", MessageButtons::OkCancel);
                return;
            }
            const QString saveAsName = saveProject->NameEdit->text();
            batchList->addAndSelect(saveAsName.isEmpty() ? openProject->NameEdit->text() : saveAsName);
        });
}

AppWindows::~AppWindows() = default;

} // namespace lodestar
