#include "mainwindow.h"

#include "core/choicelists.h"
#include "core/messages.h"
#include "data/catalogue.h"
#include "data/projectfile.h"
#include "data/reporttable.h"
#include "profilepage.h"
#include "reportpage.h"
#include "sitespage.h"
#include "startpage.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBox>
#include <QVBoxLayout>

namespace lodestar {

namespace {

constexpr int kWindowWidth = 730;
constexpr int kNoPage = -1;

// The navigation bar's items: what each one puts into the header and the third status panel and
// which page it shows (pages in the order they are stacked). "Submit" shows nothing: it starts a run.
struct NavigationItem {
    const char* caption;
    const char* header;
    const char* hint;
    int page;
    QStyle::StandardPixmap icon;
};
constexpr std::array<NavigationItem, 5> kNavigation{{
    {"Profiles", "Load a Profile", "Start", 0, QStyle::SP_FileDialogStart},
    {"Site Info", "Site Information", "Tab or Enter Button cycles through fields", 1,
     QStyle::SP_FileDialogInfoView},
    {"Sites & Categories", "Sites and Categories", "Choose Sites and Categories", 2, QStyle::SP_DirIcon},
    {"Submit", nullptr, nullptr, kNoPage, QStyle::SP_MediaPlay},
    {"Report", "Reporting", "Generate Reports", 3, QStyle::SP_FileDialogDetailedView},
}};

} // namespace

MainWindow::MainWindow(const std::filesystem::path& home, const MakerInfo& maker, QWidget* parent)
    : QMainWindow(parent)
    , NavigationList(named(new QListWidget(this), "NavigationList"))
    , HeaderLabel(named(new QLabel(QStringLiteral("Welcome to Lodestar"), this), "HeaderLabel"))
    , Pages(named(new QStackedWidget(this), "Pages"))
    , Start(named(new StartPage(this), "StartPage"))
    , Profile(named(new ProfilePage(this), "ProfilePage"))
    , Sites(named(new SitesPage(toQ(maker.manualPage), this), "SitesPage"))
    , Report(named(new ReportPage(this), "ReportPage"))
    , home_(home)
    , maker_(maker) {
    setWindowTitle(QStringLiteral("Lodestar"));
    // A system menu and a minimise box, but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildMenus();
    buildToolBar();
    buildStatusBar();

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(navigationBar());
    layout->addWidget(pageArea(), 1);
    setCentralWidget(central);
    connectProjectCommands();
    connectReportMenu();
    connectSiteSelection();

    FormCreate();
}

QWidget* MainWindow::navigationBar() {
    for (const auto& item : kNavigation)
        NavigationList->addItem(
            new QListWidgetItem(style()->standardIcon(item.icon), QString::fromLatin1(item.caption)));
    NavigationList->setViewMode(QListView::IconMode);
    NavigationList->setFlow(QListView::TopToBottom);
    NavigationList->setMovement(QListView::Static);
    NavigationList->setWrapping(false);
    NavigationList->setWordWrap(true);
    NavigationList->setIconSize(QSize(32, 32));
    NavigationList->setGridSize(QSize(104, 64));
    NavigationList->setFixedWidth(112);
    connect(NavigationList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { NavigationClick(NavigationList->row(item)); });
    // The arrow keys move through the pages as clicks do; passing over "Submit" starts nothing,
    // Enter on it does.
    connect(NavigationList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(kNavigation.size()) &&
            kNavigation[static_cast<size_t>(row)].page != kNoPage)
            NavigationClick(row);
    });
    onEnterKey(NavigationList, [this] { NavigationClick(NavigationList->currentRow()); });

    auto* bar = named(new QToolBox(this), "NavigationBar");
    bar->addItem(NavigationList, QStringLiteral("Norvane"));
    bar->setFixedWidth(NavigationList->width() + 4);
    return bar;
}

QWidget* MainWindow::pageArea() {
    QFont font = HeaderLabel->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    HeaderLabel->setFont(font);
    HeaderLabel->setFrameShape(QFrame::StyledPanel);
    for (QWidget* page : std::initializer_list<QWidget*>{Start, Profile, Sites, Report})
        Pages->addWidget(page);
    // The navigation bar's current item follows the page shown, however it was chosen, so moving
    // the keyboard focus into the bar changes nothing.
    connect(Pages, &QStackedWidget::currentChanged, this, [this](int page) {
        for (size_t i = 0; i < kNavigation.size(); ++i)
            if (kNavigation[i].page == page) {
                const QSignalBlocker quiet(NavigationList);
                NavigationList->setCurrentRow(static_cast<int>(i));
            }
    });
    {
        const QSignalBlocker quiet(NavigationList);
        NavigationList->setCurrentRow(0);
    }

    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HeaderLabel);
    layout->addWidget(scrollablePage(Pages), 1);
    return area;
}

void MainWindow::buildStatusBar() {
    constexpr std::array<int, 3> widths{100, 100, 50};
    for (size_t i = 0; i < widths.size(); ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    }
    StatusPanels[0]->setFixedWidth(widths[0]);
    StatusPanels[1]->setFixedWidth(widths[1]);
    // The last panel takes the rest of the bar, so long hints stay readable.
    StatusPanels[2]->setMinimumWidth(widths[2]);
    statusBar()->addWidget(StatusPanels[0]);
    statusBar()->addWidget(StatusPanels[1]);
    statusBar()->addWidget(StatusPanels[2], 1);
}

void MainWindow::showHint(const QString& text) {
    StatusPanels[2]->setText(text);
}

void MainWindow::NavigationClick(int item) {
    if (item < 0 || item >= static_cast<int>(kNavigation.size())) return;
    const auto& nav = kNavigation[static_cast<size_t>(item)];
    if (nav.page == kNoPage) {
        // Start is disabled while a run is going on, and a disabled command ignores the trigger.
        StartM->trigger();
        return;
    }
    HeaderLabel->setText(QString::fromLatin1(nav.header));
    showHint(QString::fromLatin1(nav.hint));
    Pages->setCurrentIndex(nav.page);
}

void MainWindow::FormCreate() {
    // The lists and the run lock are members: they exist, empty, from here on.
    try {
        state_.engineDb.load(home_);
    } catch (const std::exception& error) {
        // Without a database there is nothing to fill; the window still opens.
        showMessage(MessageKind::Error, error.what());
        return;
    }
    Start->WelcomeMemo->setPlainText(QStringLiteral(" Check for updates often."));
    fillChoiceLists();
    readProjectCatalogue();
}

void MainWindow::fillChoiceLists() {
    Sites->clearDetails();
    Sites->AutoPickCombo->setCurrentIndex(0);
    const Lines engines = state_.engineDb.engineNames();
    Sites->setEngines(engines);
    Sites->setSites(state_.engineDb.categorySiteNames());
    state_.siteChoices.clear();
    choices_.drop();
    {
        // Chosen by the program, so no edit of the project.
        const QSignalBlocker country(Profile->CountryCombo);
        const QSignalBlocker language(Profile->LanCombo);
        Profile->CountryCombo->setCurrentIndex(kUnitedStatesCountry);
        Profile->LanCombo->setCurrentIndex(kEnglishLanguage);
    }
    reportTable_ = rebuildReportTable(engines);
    showReportTable();
}

void MainWindow::reloadEngineDatabase(const EngineDatabase& db) {
    // The open project keeps its ticks on the engines still listed, or its next save would lose them;
    // its category choices stay as they are, and a new site has none until the user picks one.
    const Lines ticked = currentProjectState().checkedEngines;
    Sites->clearDetails();
    Sites->CategoryList->clear();
    state_.currentBlock.clear();
    state_.engineDb = db;
    Sites->setEngines(state_.engineDb.engineNames());
    Sites->setSites(state_.engineDb.categorySiteNames());
    for (const auto& name : ticked)
        setEngineTicked(name, true);
    emit databaseVersionChanged(toQ(state_.engineDb.version()));
    choices_.drop();
}

void MainWindow::readProjectCatalogue() {
    // A missing or damaged catalogue leaves the list with what could be read, and says nothing.
    Start->ProjectList->addItems(toQ(readCatalogue(home_)));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    emit databaseVersionChanged(toQ(state_.engineDb.version()));
    Pages->setCurrentWidget(Start);
    fitToScreen(this, kWindowWidth);
    centreOnScreen(this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A project that was never saved has nowhere to go, so only a saved one is offered.
    if (!askToSaveProject()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace lodestar
