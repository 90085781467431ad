/*
 * Builds every window of the program and joins them with Qt signal connections: a window asks for
 * another through a signal, and the receiver brings itself up or takes the data. The constructor
 * makes all windows first and connects them afterwards, leaving the batch list and Engine Builder
 * wiring to two helpers that need every window already made. Lambdas handed to windows read the
 * options or the main window at call time, so later changes are seen. The IndexNow key check runs
 * on a worker thread and reports into the run check window only while it is still the latest
 * check.
 */
#include "appwindows.h"

#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/limitswindow.h"
#include "builder/ui/metatagswindow.h"
#include "builderlink.h"
#include "core/makerini.h"
#include "core/messages.h"
#include "data/ui/openprojectwindow.h"
#include "data/ui/saveprojectwindow.h"
#include "mainwin/aboutwindow.h"
#include "mainwin/mainwindow.h"
#include "mainwin/supportwindow.h"
#include "net/httpclient.h"
#include "report/ui/reportprogresswindow.h"
#include "submit/indexnow.h"
#include "submit/ui/batchlistwindow.h"
#include "submit/ui/includeprojectwindow.h"
#include "submit/ui/submittingwindow.h"
#include "submit/ui/windowbatch.h"
#include "submit/ui/windowrun.h"
#include "submit/ui/windowrunhost.h"
#include "tools/ui/databaseupdatewindow.h"
#include "tools/ui/downloadprogresswindow.h"
#include "tools/ui/optionswindow.h"
#include "tools/ui/runcheckwindow.h"
#include "tools/ui/sitecheckwindow.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QtConcurrent/QtConcurrentRun>

namespace lodestar {

namespace {

// Closing the main window ends the program, so the Engine Builder's changes not saved are asked about
// first; Cancel there keeps the program running with everything as it was.
class BuilderChangesAtClose : public QObject {
public:
    // Parented to the builder, which frees it when the builder is deleted.
    explicit BuilderChangesAtClose(EngineBuilderWindow& builder)
        : QObject(&builder)
        , builder_(builder) {}

    // The type test comes first, so the builder is asked only on a Close; when it agrees, the base
    // filter lets the event go on to the main window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || builder_.askToSaveChanges())
            return QObject::eventFilter(watched, event);
        // Ignored and consumed here, the Close never reaches the main window, which stays open.
        event->ignore();
        return true;
    }

private:
    EngineBuilderWindow& builder_;
};

} // namespace

AppWindows::AppWindows(const std::filesystem::path& home) {
    // Read once; its news page, update list, support form and support mail feed the windows below.
    const MakerInfo maker = readMakerInfo(home);

    // The creation order: main window, options, meta tag generator, database update, Engine Builder
    // (which makes its new database, save and open windows), single-site verification, submission
    // check, submission progress, report progress, Save Project As, Open Project, Batch List, character
    // and word limits, update progress, support window, add-to-batch window, About window.
    main_ = std::make_unique<MainWindow>(home, maker);
    options_ = std::make_unique<OptionsWindow>(home);
    metaTags_ = std::make_unique<MetaTagsWindow>();
    // The connection is read from the options each time it is asked for, so a change made in the
    // options window applies to the next update; options_ is declared before dbUpdate_, so it is
    // destroyed after it and the pointer stays valid.
    dbUpdate_ = std::make_unique<DatabaseUpdateWindow>(
        toQ(maker.newsPage), maker.updateList, home,
        [options = options_.get()] { return options->currentOptions().connection; });
    // The link needs the run for submissionRunning, but the run is made later, so it is handed
    // over by setRun below; until then the link reports no run.
    builderLink_ = std::make_unique<BuilderLink>(*main_, *options_, home);
    builder_ = std::make_unique<EngineBuilderWindow>(home);
    builder_->setHost(builderLink_.get());
    siteCheck_ = std::make_unique<SiteCheckWindow>();
    runCheck_ = std::make_unique<RunCheckWindow>();
    submitting_ = std::make_unique<SubmittingWindow>();
    reportProgress_ = std::make_unique<ReportProgressWindow>();
    saveProject_ = std::make_unique<SaveProjectWindow>();
    openProject_ = std::make_unique<OpenProjectWindow>(home);
    // Engine names are taken from the main window each time a context is asked for.
    batchList_ = std::make_unique<BatchListWindow>(home, [main = main_.get()] {
        return ProjectContext{main->engineListNames()};
    });
    limits_ = std::make_unique<LimitsWindow>();
    updatesProgress_ = std::make_unique<DownloadProgressWindow>();
    support_ = std::make_unique<SupportWindow>(toQ(maker.supportForm), toQ(maker.supportMail));
    includeProject_ = std::make_unique<IncludeProjectWindow>(home);
    about_ = std::make_unique<AboutWindow>(home);
    run_ = std::make_unique<WindowRun>(
        *main_, *submitting_, [options = options_.get()] { return options->currentOptions(); }, home);
    batch_ = std::make_unique<WindowBatch>(*main_, *run_, home);
    // Only now does the run exist for the Engine Builder's host to see.
    builderLink_->setRun(run_.get());

    auto* dbUpdate = dbUpdate_.get();
    dbUpdate->setProgressWindow(*updatesProgress_);
    QObject::connect(dbUpdate, &DatabaseUpdateWindow::databaseInstalled, main_.get(),
                     &MainWindow::reloadEngineDatabase);
    QObject::connect(main_.get(), &MainWindow::databaseVersionChanged, dbUpdate,
                     &DatabaseUpdateWindow::setSiteDbVersion);
    QObject::connect(main_.get(), &MainWindow::updateWindowRequested, dbUpdate, [dbUpdate] { bringUp(dbUpdate); });
    QObject::connect(about_.get(), &AboutWindow::checkForUpdatesRequested, dbUpdate,
                     [dbUpdate] { bringUp(dbUpdate); });
    QObject::connect(main_.get(), &MainWindow::supportWindowRequested, support_.get(),
                     [support = support_.get()] { bringUp(support); });
    QObject::connect(main_.get(), &MainWindow::aboutWindowRequested, about_.get(),
                     [about = about_.get()] { bringUp(about); });

    MainWindow* main = main_.get();
    main->setProjectSettings(options_.get());
    QObject::connect(main, &MainWindow::optionsWindowRequested, options_.get(),
                     [options = options_.get()] { bringUp(options); });
    auto* saveProject = saveProject_.get();
    QObject::connect(main, &MainWindow::saveAsWindowRequested, saveProject,
                     [saveProject] { bringUp(saveProject); });
    // Keeps the Save As field showing the name the main window reports.
    QObject::connect(main, &MainWindow::saveAsNameChanged, saveProject->NameEdit, &QLineEdit::setText);
    QObject::connect(saveProject, &SaveProjectWindow::saveRequested, main,
                     [main, saveProject](const QString& name) {
                         // The window closes only on a successful save and stays open with the
                         // name when the save fails.
                         if (main->saveProjectAs(fromQ(name))) saveProject->close();
                     });
    auto* openProject = openProject_.get();
    QObject::connect(main, &MainWindow::openWindowRequested, openProject, [openProject] { bringUp(openProject); });
    QObject::connect(main, &MainWindow::openNameChanged, openProject->NameEdit, &QLineEdit::setText);
    QObject::connect(openProject, &OpenProjectWindow::openRequested, main,
                     [main, openProject](const QString& name) {
                         // As with Save As, the window stays open when no project was opened under
                         // that name.
                         if (main->openProjectNamed(fromQ(name))) openProject->close();
                     });

    auto* runCheck = runCheck_.get();
    // addToBatch picks the window's Add or Submit action; the profile is read once and shared by
    // the window and the key check.
    QObject::connect(main, &MainWindow::runCheckRequested, runCheck, [this, main, runCheck](bool addToBatch) {
        const Profile profile = main->currentProfile();
        runCheck->showFor(addToBatch ? RunCheckWindow::Action::Add : RunCheckWindow::Action::Submit, profile);
        const WindowRunHost& project = *main;
        // The key file is checked only when one of the ticked engines in the engine database uses
        // IndexNow.
        if (anyIndexNowEngine(project.engineDatabase(), project.currentProjectState().checkedEngines))
            checkIndexNowKey(profile);
    });
    // A retry from the main window starts a run the same way the run check's Submit does.
    QObject::connect(runCheck, &RunCheckWindow::submitRequested, run_.get(), &WindowRun::start);
    QObject::connect(main, &MainWindow::retryRunRequested, run_.get(), &WindowRun::start);

    auto* reportProgress = reportProgress_.get();
    QObject::connect(main, &MainWindow::htmlReportProgress, reportProgress, &ReportProgressWindow::setProgress);
    QObject::connect(main, &MainWindow::htmlReportEnded, reportProgress, &QWidget::hide);

    // Both helpers take raw pointers to windows made above, so they must follow every creation.
    connectBatchList();
    connectEngineBuilder();
}

void AppWindows::connectEngineBuilder() {
    MainWindow* main = main_.get();
    auto* builder = builder_.get();
    auto* limits = limits_.get();
    auto* metaTags = metaTags_.get();
    QObject::connect(main, &MainWindow::engineBuilderRequested, builder, [builder] { bringUp(builder); });
    main->installEventFilter(new BuilderChangesAtClose(*builder));
    QObject::connect(builder, &EngineBuilderWindow::limitPlaceholderChosen, limits, &LimitsWindow::showFor);
    QObject::connect(limits, &LimitsWindow::limitsChosen, builder, &EngineBuilderWindow::applyLimit);
    auto* siteCheck = siteCheck_.get();
    // The check gets the main window's profile and category box text when asked, and its result
    // returns to the builder through checked.
    QObject::connect(builder, &EngineBuilderWindow::siteCheckRequested, siteCheck,
                     [main, siteCheck] { siteCheck->showFor(main->currentProfile(), main->categoryBoxText()); });
    QObject::connect(siteCheck, &SiteCheckWindow::checked, builder, &EngineBuilderWindow::siteChecked);
    QObject::connect(main, &MainWindow::tagGeneratorRequested, metaTags,
                     [main, metaTags] { metaTags->showFor(main->currentProfile()); });
}

void AppWindows::checkIndexNowKey(const Profile& profile) {
    // Fetched apart from the window, which stays usable; a later showing's check wins over an earlier one.
    const int check = ++keyChecks_;
    const QString name = QStringLiteral("IndexNow Key");
    // The row shows a pending state, not flagged, until the fetch ends; the third argument is set
    // later only when the key check failed.
    runCheck_->setCheckRow(name, QStringLiteral("Checking the key file..."), false);
    // Parented to the run check window; deleteLater in the handler frees it once its result is
    // read.
    auto* watcher = new QFutureWatcher<KeyCheck>(runCheck_.get());
    QObject::connect(watcher, &QFutureWatcher<KeyCheck>::finished, runCheck_.get(), [this, watcher, check, name] {
        watcher->deleteLater();
        // Worked case: two showings take checks 1 and 2; when check 1 finishes keyChecks_ is 2, so
        // its stale result is dropped, as is any result arriving after the window was hidden.
        if (check != keyChecks_ || !runCheck_->isVisible()) return;
        const KeyCheck result = watcher->result();
        runCheck_->setCheckRow(name, toQ(result.text), !result.ok);
    });
    // Copied here on the GUI thread, as are the profile's address and key in the capture, so the
    // worker touches no window or options object.
    const ConnectionSettings connection = options_->currentOptions().connection;
    watcher->setFuture(
        QtConcurrent::run([url = profile[ProfileField::URL], key = profile[ProfileField::Pass], connection] {
            // Qualified so the free function is called rather than this member of the same name.
            return lodestar::checkIndexNowKey(url, key, connection);
        }));
}

void AppWindows::connectBatchList() {
    MainWindow* main = main_.get();
    auto* batchList = batchList_.get();
    auto* include = includeProject_.get();
    auto* batch = batch_.get();
    QObject::connect(main, &MainWindow::batchListRequested, batchList, [batchList] { bringUp(batchList); });
    QObject::connect(batchList, &BatchListWindow::includeWindowRequested, include,
                     [include] { bringUp(include); });
    QObject::connect(include, &IncludeProjectWindow::includeRequested, batchList, &BatchListWindow::appendProject);
    QObject::connect(batchList, &BatchListWindow::optionsWindowRequested, options_.get(),
                     [options = options_.get()] { bringUp(options); });
    // The batch starts from the list's entries as they stand at the click.
    QObject::connect(batchList, &BatchListWindow::startRequested, batch,
                     [batch, batchList] { batch->start(batchList->entries()); });
    // The list closes as soon as a project of the batch begins.
    QObject::connect(batch, &WindowBatch::projectStarting, batchList, &QWidget::close);
    QObject::connect(
        runCheck_.get(), &RunCheckWindow::addRequested, batchList,
        [main, batchList, saveProject = saveProject_.get(), openProject = openProject_.get()] {
            // An unsaved project is not added; the message's answer is not used, and either button
            // just returns.
            if (!main->projectSaved()) {
                showMessage(MessageKind::Information, "Please Save Project.", MessageButtons::OkCancel);
                return;
            }
            const QString saveAsName = saveProject->NameEdit->text();
            // The Save As name wins; the Open Project name is used when Save As holds none.
            batchList->addAndSelect(saveAsName.isEmpty() ? openProject->NameEdit->text() : saveAsName);
        });
}

// After this body the members go in reverse declaration order: batch_ and run_ first, main_ last.
AppWindows::~AppWindows() {
    // A run takes no engine after this: the requests cut short below would otherwise free its workers
    // to send the next engines' records, which are built ahead, while the program ends.
    if (run_) run_->cancel();
    // A key check still fetching would keep the ending program waiting up to its time-out.
    HttpClient::abortAll();
}

} // namespace lodestar
