/*
 * Builds the sites page: an engine list with a Manual tab, a details grid and the category tabs.
 * The constructor creates every widget, and the box builders place them. setEngines sorts the
 * names, fills the checkable list and keeps engineNames_ and the engineRows_ map in the same row
 * order. That shared order lets engineRow find a row by name, setTicked tick by name and
 * tickedEngines read names back by row. MainWindow reads and fills these widgets directly.
 */
#include "sitespage.h"

#include "core/choicelists.h"
#include "core/text.h"
#include "widgets/categorytree.h"
#include "widgets/lazybrowser.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lodestar {

namespace {

// An engine of the list. Its rows are all as wide as one, so a long name may be cut: its tool tip is the
// whole name, kept once, as the text.
class EngineItem : public QListWidgetItem {
public:
    explicit EngineItem(const QString& name)
        : QListWidgetItem(name) {}
    // The tool tip role is answered with the display text, so no second copy of the name is
    // stored.
    QVariant data(int role) const override {
        return QListWidgetItem::data(role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    }
    // clone is overridden so that copies stay EngineItem and keep the tool tip behaviour.
    QListWidgetItem* clone() const override { return new EngineItem(*this); }
};

} // namespace

// Every child widget is created in the initializer list and given its object name. engineBox,
// detailBox and categoryBox only place the widgets, so they must run after it.
SitesPage::SitesPage(const QString& manualPage, QWidget* parent)
    : QWidget(parent)
    , EngineTabs(named(new QTabWidget(this), "EngineTabs"))
    , CheckListBox1(named(new QListWidget(this), "CheckListBox1"))
    , ManualBrowser(named(new LazyBrowser(this), "ManualBrowser"))
    , CategoryMemo(named(new QPlainTextEdit(this), "CategoryMemo"))
    , StateList(named(new QListWidget(this), "StateList"))
    , CountryList(named(new QListWidget(this), "CountryList"))
    , TypeLabel(named(new QLabel(this), "TypeLabel"))
    , LanLabel(named(new QLabel(this), "LanLabel"))
    , AdultLabel(named(new QLabel(this), "AdultLabel"))
    , DayLabel(named(new QLabel(this), "DayLabel"))
    , HomePageEdit(named(new QLineEdit(this), "HomePageEdit"))
    , HomeVisitButton(named(new QPushButton(QStringLiteral("Visit Site"), this), "HomeVisitButton"))
    , SubmitPageEdit(named(new QLineEdit(this), "SubmitPageEdit"))
    , SubmitVisitButton(named(new QPushButton(QStringLiteral("Visit Site"), this), "SubmitVisitButton"))
    , LastSubmitLabel(named(new QLabel(this), "LastSubmitLabel"))
    , CategoryTabs(named(new QTabWidget(this), "CategoryTabs"))
    , CategoryList(named(new QListWidget(this), "CategoryList"))
    , SiteList(named(new QListWidget(this), "SiteList"))
    , AutoPickCombo(named(new QComboBox(this), "AutoPickCombo"))
    , AutoPickButton(named(new QPushButton(QStringLiteral("Auto Pick"), this), "AutoPickButton"))
    , CategoryTree(named(new QTreeWidget(this), "CategoryTree")) {
    ManualBrowser->setAddress(manualPage);
    CategoryMemo->setReadOnly(true);
    HomePageEdit->setReadOnly(true);
    SubmitPageEdit->setReadOnly(true);
    // With an editable combo, NoInsert means typed text is used for Auto Pick without being added
    // as an entry. An index of -1 starts the box empty.
    AutoPickCombo->setEditable(true);
    AutoPickCombo->setInsertPolicy(QComboBox::NoInsert);
    AutoPickCombo->addItems(toQ(autoPickEntries()));
    AutoPickCombo->setCurrentIndex(-1);
    CategoryTree->setHeaderHidden(true);
    // The general category tree is filled once here; setCategoryTicks and categoryTicks later set
    // and read its ticks.
    fillCategoryTree(CategoryTree);
    // Tens of thousands of engines: every row the size of one, so laying out the list measures one name,
    // not each (a wider name is cut, and shown whole on hover).
    CheckListBox1->setUniformItemSizes(true);

    // The engine box takes one share of the width and the details-and-categories column takes two.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(engineBox(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(detailBox());
    right->addWidget(categoryBox(), 1);
    layout->addLayout(right, 2);
}

QWidget* SitesPage::engineBox() {
    auto* box = new QGroupBox(QStringLiteral("Search Engines && Directories"), this);
    // ManualSitesMClick selects the ManualBrowser tab by its widget, so the order of the tabs does
    // not matter there.
    EngineTabs->addTab(CheckListBox1, QStringLiteral("Norvane"));
    EngineTabs->addTab(ManualBrowser, QStringLiteral("Manual"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(EngineTabs);
    // Narrow enough that the details and the categories fit beside it in the 730 pixel window.
    box->setMaximumWidth(190);
    return box;
}

QWidget* SitesPage::detailBox() {
    auto* box = new QGroupBox(QStringLiteral("Search Engine Details"), this);
    auto* grid = new QGridLayout(box);
    // Each label is owned by the group box, so it is deleted along with it.
    const auto label = [&](const char* text) { return new QLabel(QString::fromLatin1(text), box); };
    StateList->setMaximumHeight(70);
    CountryList->setMaximumHeight(70);
    CategoryMemo->setMaximumHeight(70);
    // One category a line, as the block lists them.
    CategoryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Rows 0 and 1 hold the categories across columns 0 and 1, with the states in column 2 and the
    // countries in column 3.
    grid->addWidget(label("Specific :: Categories"), 0, 0, 1, 2);
    grid->addWidget(CategoryMemo, 1, 0, 1, 2);
    grid->addWidget(label("State Specific:"), 0, 2);
    grid->addWidget(StateList, 1, 2);
    grid->addWidget(label("Country Specific:"), 0, 3);
    grid->addWidget(CountryList, 1, 3);

    // The lambdas capture r by reference. Type and language go on row 2, adult and resubmit on row
    // 3, and page() advances r itself, so home is row 4, submit row 5 and last submit row 6.
    int r = 2;
    const auto value = [&](const char* text, QLabel* display, int column) {
        grid->addWidget(label(text), r, column);
        grid->addWidget(display, r, column + 1);
    };
    value("Type of Sites:", TypeLabel, 0);
    value("Langauge:", LanLabel, 2);
    ++r;
    value("Adult Sites:", AdultLabel, 0);
    value("Resubmit(Days):", DayLabel, 2);
    ++r;
    const auto page = [&](const char* text, QLineEdit* address, QPushButton* visit) {
        grid->addWidget(label(text), r, 0);
        grid->addWidget(address, r, 1, 1, 2);
        grid->addWidget(visit, r++, 3);
    };
    page("Home Page:", HomePageEdit, HomeVisitButton);
    page("Submit Page:", SubmitPageEdit, SubmitVisitButton);
    grid->addWidget(label("Last Submit:"), r, 0);
    grid->addWidget(LastSubmitLabel, r, 1, 1, 3);
    return box;
}

QWidget* SitesPage::categoryBox() {
    auto* box = new QGroupBox(QStringLiteral("Categories"), this);
    auto* siteSpecific = new QWidget(box);
    // The category and site lists are capped in height and share their column in a ratio of two to
    // one.
    CategoryList->setMaximumHeight(100);
    SiteList->setMaximumHeight(70);
    auto* pick = new QHBoxLayout;
    pick->addWidget(AutoPickCombo, 1);
    pick->addWidget(AutoPickButton);
    auto* siteLayout = new QVBoxLayout(siteSpecific);
    siteLayout->addWidget(CategoryList, 2);
    siteLayout->addWidget(new QLabel(QStringLiteral("Sites"), siteSpecific));
    siteLayout->addWidget(SiteList, 1);
    siteLayout->addLayout(pick);

    CategoryTabs->addTab(siteSpecific, QStringLiteral("Site Specific"));
    CategoryTabs->addTab(CategoryTree, QStringLiteral("General Categories"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(CategoryTabs);
    return box;
}

// names is taken by value, sorted without regard to case and then kept as engineNames_. Row i of
// the list and engineNames_[i] are therefore the same engine.
void SitesPage::setEngines(Lines names) {
    sortIgnoringCase(names);
    CheckListBox1->clear();
    for (const auto& name : names) {
        // Made whole before it joins the list, so that joining is its only change the view hears of.
        auto* item = new EngineItem(toQ(name));
        // Each item is made checkable and starts unticked. A caller that needs ticks restores them
        // afterwards with setTicked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        CheckListBox1->addItem(item);
    }
    engineRows_.clear();
    // For duplicate names, try_emplace keeps the first row, so engineRow returns the earliest one.
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        engineRows_.try_emplace(names[static_cast<size_t>(i)], i);
    engineNames_ = std::move(names);
}

// Site names are sorted in the same way as engine names. findIgnoringCase relies only on matching
// text, not on the order.
void SitesPage::setSites(Lines names) {
    sortIgnoringCase(names);
    SiteList->clear();
    SiteList->addItems(toQ(names));
}

void SitesPage::setAllTicks(Qt::CheckState state) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(state);
}

// Example: with engines [a, b, c] and names {c, x}, on becomes [false, false, true], x is ignored,
// and a and b are unticked. A name listed twice makes no difference.
void SitesPage::setTicked(const Lines& names) {
    std::vector<bool> on(engineNames_.size());
    for (const auto& name : names)
        if (const int row = engineRow(name); row >= 0) on[static_cast<size_t>(row)] = true;
    // An item told the state it has already changes nothing, and signals nothing.
    for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(on.size()); ++i)
        CheckListBox1->item(i)->setCheckState(on[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

// Reads the names from engineNames_, not from the item texts, stopping at whichever of the two is
// shorter.
Lines SitesPage::tickedEngines() const {
    Lines ticked;
    for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(engineNames_.size()); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(engineNames_[static_cast<size_t>(i)]);
    return ticked;
}

// An exact, case-sensitive lookup, unlike the case-insensitive scan on the sites side. It returns
// -1 for a name not in the list.
int SitesPage::engineRow(std::string_view name) const {
    const auto it = engineRows_.find(name);
    return it == engineRows_.end() ? -1 : it->second;
}

// Leaves the Home Page and Submit Page edits as they are, because showEngineDetails overwrites
// both right after.
void SitesPage::clearDetails() {
    CategoryMemo->clear();
    StateList->clear();
    CountryList->clear();
    for (auto* display : {TypeLabel, LanLabel, AdultLabel, DayLabel, LastSubmitLabel})
        display->clear();
}

} // namespace lodestar
