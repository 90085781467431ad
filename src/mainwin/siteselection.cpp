// The sites page at work: the selected engine's details, the site-specific category choices, Auto
// Pick, the general category tree, and the Sites menu commands.
#include "mainwindow.h"

#include "core/messages.h"
#include "core/pairs.h"
#include "core/text.h"
#include "sitespage.h"
#include "submit/enginedetails.h"
#include "widgets/desktopopen.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

namespace lodestar {

namespace {

// Does a linear, case-insensitive scan and returns the first matching item, or nullptr when none
// matches.
QListWidgetItem* findIgnoringCase(const QListWidget* list, const std::string& name) {
    for (int i = 0; i < list->count(); ++i)
        if (equalsIgnoreCase(fromQ(list->item(i)->text()), name)) return list->item(i);
    return nullptr;
}

Lines itemTexts(const QListWidget* list) {
    Lines texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(fromQ(list->item(i)->text()));
    return texts;
}

} // namespace

// Wires the sites page. Engine and site clicks keep both lists in step, and category clicks store
// the choice. Tree clicks only mark the project changed, because the tree's ticks are read when
// the project is saved.
void MainWindow::connectSiteSelection() {
    connect(Sites->CheckListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showEngineDetails(fromQ(item->text())); });
    connect(Sites->SiteList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showSiteCategories(fromQ(item->text())); });
    connect(Sites->CategoryList, &QListWidget::itemClicked, this, &MainWindow::storeCategoryChoice);
    connect(Sites->CategoryTree, &QTreeWidget::itemClicked, this, [this] { state_.changed = true; });
    // Each Visit button passes the line of the current engine block that holds its address.
    connect(Sites->HomeVisitButton, &QPushButton::clicked, this, [this] { visitSite(1); });
    connect(Sites->SubmitVisitButton, &QPushButton::clicked, this, [this] { visitSite(2); });
    connect(Sites->AutoPickButton, &QPushButton::clicked, this, &MainWindow::autoPick);
    // The box keeps its entries: Enter picks, it does not add the text.
    connect(Sites->AutoPickCombo->lineEdit(), &QLineEdit::returnPressed, this, &MainWindow::autoPick);
}

// Even just viewing an engine marks the project changed. The engine's block is kept in
// state_.currentBlock so that visitSite can read the addresses later.
void MainWindow::showEngineDetails(const std::string& name) {
    state_.changed = true;
    Sites->clearDetails();
    state_.currentBlock = state_.engineDb.engineBlock(name);
    const EngineDetails details = engineDetails(state_.currentBlock);
    Sites->CountryList->addItems(toQ(details.countries));
    Sites->StateList->addItems(toQ(details.states));
    Sites->TypeLabel->setText(toQ(details.siteType));
    Sites->CategoryMemo->setPlainText(toQ(details.categories).join(QLatin1Char('\n')));
    Sites->LanLabel->setText(toQ(details.language));
    Sites->AdultLabel->setText(toQ(details.adult));
    Sites->DayLabel->setText(toQ(details.resubmit));
    // The last-submit label is filled only when the engine has a date. clearDetails has already
    // emptied it otherwise.
    if (const std::string* date = pairValue(state_.dateList, name)) Sites->LastSubmitLabel->setText(toQ(*date));
    // Sites are matched to engines by name, ignoring case. showSiteCategories calls back here only
    // when the engine list's current item differs, and that item was just clicked, so the two
    // calls do not loop.
    if (QListWidgetItem* site = findIgnoringCase(Sites->SiteList, name)) {
        Sites->SiteList->setCurrentItem(site);
        showSiteCategories(fromQ(site->text()));
    } else {
        // For an engine without site-specific categories, the site selection and the category list
        // are emptied.
        Sites->SiteList->setCurrentItem(nullptr);
        Sites->CategoryList->clear();
    }
    for (auto [edit, page] : {std::pair{Sites->HomePageEdit, &details.homePage},
                              std::pair{Sites->SubmitPageEdit, &details.submitPage}}) {
        setLineText(edit, *page);
    }
}

// Keeps the engine list pointing at the same name, then refills the category list from the site's
// block and selects the stored choice again.
void MainWindow::showSiteCategories(const std::string& site) {
    QListWidget* engines = Sites->CheckListBox1;
    QListWidgetItem* engine = findIgnoringCase(engines, site);
    // This guard stops the recursion. showEngineDetails selects this site and calls back here, and
    // by then the engine is already current.
    if (engine && engines->currentItem() != engine) {
        engines->setCurrentItem(engine);
        showEngineDetails(fromQ(engine->text()));
    }
    Sites->CategoryList->clear();
    Sites->CategoryList->addItems(toQ(siteCategories(state_.engineDb.engineBlock(site))));
    selectStoredChoice(site);
}

std::string MainWindow::categoryBoxText() const {
    return fromQ(Sites->AutoPickCombo->currentText());
}

// Example: with a stored value of "3" and five categories, row 3 is selected. A stored "7", or no
// stored value, sets row -1 and clears the selection.
void MainWindow::selectStoredChoice(const std::string& site) {
    int position = -1;
    const std::string* stored = pairValue(state_.siteChoices, site);
    // A position beyond the list, or one that is not a number, selects nothing.
    if (!stored || !parseInt(*stored, position) || position >= Sites->CategoryList->count()) position = -1;
    Sites->CategoryList->setCurrentRow(position);
}

// The choice is stored as the row number in decimal, keyed by the current site's text. Without a
// current site or a selected row, only the changed flag is set.
void MainWindow::storeCategoryChoice() {
    state_.changed = true;
    const QListWidgetItem* site = Sites->SiteList->currentItem();
    const int position = Sites->CategoryList->currentRow();
    if (!site || position < 0) return;
    PairList(state_.siteChoices).set(fromQ(site->text()), std::to_string(position));
}

// Walks every site in order, selecting it so that the category list is refilled for it. Sites
// where autoPickChoice finds no match (a negative result) keep their earlier choice, and the last
// site is left selected.
void MainWindow::autoPick() {
    const std::string text = fromQ(Sites->AutoPickCombo->currentText());
    QListWidget* sites = Sites->SiteList;
    for (int row = 0; row < sites->count(); ++row) {
        sites->setCurrentRow(row);
        showSiteCategories(fromQ(sites->item(row)->text()));
        const int choice = autoPickChoice(itemTexts(Sites->CategoryList), text);
        if (choice < 0) continue;
        Sites->CategoryList->setCurrentRow(choice);
        storeCategoryChoice();
    }
}

// The size check of at least 3 lines covers index 2, the largest line the buttons pass.
void MainWindow::visitSite(int blockLine) {
    // Lines 1 and 2 are the home and submit pages; a block too short to hold both shows nothing.
    const Lines& block = state_.currentBlock;
    if (block.size() < 3 || block[static_cast<size_t>(blockLine)].empty()) return;
    openWithDesktop(QUrl(toQ(block[static_cast<size_t>(blockLine)])));
}

void MainWindow::ClearAllDatesMClick() {
    // dateList holds a name and a date per engine in turn, so six entries mean three dated
    // engines.
    const size_t dated = state_.dateList.size() / 2;
    if (dated == 0) {
        showHint(QStringLiteral("No engine has a submitted date to clear"));
        return;
    }
    const std::string question =
        "Clear the submitted dates of all " + std::to_string(dated) +
        " engines? Engines that wait between submissions then take the site again at once, and "
        "IndexNow engines are sent every page.";
    // Any answer other than Ok leaves the dates untouched.
    if (showMessage(MessageKind::Warning, question, MessageButtons::OkCancel) != MessageAnswer::Ok) return;
    state_.dateList.clear();
    dates_.drop();
    state_.changed = true; // the project's dates, lost unless it is saved
    Sites->LastSubmitLabel->clear();
    showHint(QStringLiteral("Cleared the submitted dates of %1 engines").arg(dated));
}

// The project is marked changed only when removePair reports that the current engine had a date to
// remove.
void MainWindow::ClearSelectedDateMClick() {
    const QListWidgetItem* engine = Sites->CheckListBox1->currentItem();
    if (!engine || !removePair(state_.dateList, fromQ(engine->text()))) return;
    state_.changed = true;
    Sites->LastSubmitLabel->clear();
}

// Selects navigation row 2 and runs its handler, then opens the Manual tab of the engine list.
void MainWindow::ManualSitesMClick() {
    NavigationList->setCurrentRow(2);
    NavigationClick(2);
    Sites->EngineTabs->setCurrentWidget(Sites->ManualBrowser);
}

} // namespace lodestar
