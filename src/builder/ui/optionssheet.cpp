/*
 * Builds the engine options sheet: a column of limit fields, the category tree, and a column of
 * three editable lists. display copies an EngineEditor's fields into the widgets, and read copies
 * them back field for field. The Change Country Name list holds two rows per entry, name then
 * value, and its Add button adds both together. Its drop-down and text field share one fixed-width
 * row and trade widths depending on which one is in use.
 */
#include "optionssheet.h"

#include "core/choicelists.h"
#include "widgets/categorytree.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace lodestar {

namespace {

// The narrow and the wide width of the "Change Country Name" row's two controls, and where the text
// field stands in either case: 44 or 140 pixels right of the drop-down, as in the group the maker
// drew (4 pixels from its edge, the field at 48 or 144).
constexpr int kNarrow = 41;
constexpr int kWide = 137;
// With the drop-down at 137 the field starts at 140 and is 41 wide; with it at 41 the field starts
// at 44 and is 137 wide. Either way the row ends at 181 pixels, the fixed width countryNameRow
// gives it.
constexpr int kEditLeftWide = 44;
constexpr int kEditLeftNarrow = 140;

// A drop-down that says when it opens.
class OpeningCombo : public QComboBox {
public:
    OpeningCombo(QWidget* parent, std::function<void()> opening)
        : QComboBox(parent)
        , opening_(std::move(opening)) {}
    void showPopup() override {
        // The callback runs before the base class opens the list, so the widths change before the
        // list appears.
        opening_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> opening_;
};

QComboBox* countryCombo(QComboBox* combo) {
    // The box is editable so any name can be typed, but NoInsert keeps typed text out of the item
    // list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& country : countries())
        combo->addItem(toQ(country));
    return combo;
}

QGroupBox* group(const char* title, QWidget* parent) {
    return new QGroupBox(QString::fromUtf8(title), parent);
}

// Gives a list the right-click menu entry "Remove".
void addRemoveMenu(QListWidget* list, QObject* context, std::function<void()> remove) {
    auto* action = new QAction(QStringLiteral("Remove"), list);
    action->setObjectName(list->objectName() + QStringLiteral("RemoveM"));
    QObject::connect(action, &QAction::triggered, context, std::move(remove));
    list->addAction(action);
    // ActionsContextMenu makes the right-click menu show the widget's actions, here the single
    // Remove.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void removeSelected(QListWidget* list) {
    if (list->selectedItems().isEmpty()) return;
    // Only the first selected item goes; takeItem detaches it from the list and delete frees it.
    delete list->takeItem(list->row(list->selectedItems().first()));
}

void setListLines(QListWidget* list, const Lines& lines) {
    list->clear();
    for (const auto& line : lines)
        setItemText(new QListWidgetItem(list), line);
}

Lines listLines(const QListWidget* list) {
    Lines lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(itemText(list->item(i)));
    return lines;
}

} // namespace

OptionsSheet::OptionsSheet(QWidget* parent)
    : QWidget(parent)
    , DaysEdit(named(new QLineEdit(this), "DaysEdit"))
    , BusinessCheck(named(new QCheckBox(QStringLiteral("Business Only"), this), "BusinessCheck"))
    , PersonalCheck(named(new QCheckBox(QStringLiteral("Personal Only"), this), "PersonalCheck"))
    , AdultYesRadio(named(new QRadioButton(QStringLiteral("Yes"), this), "AdultYesRadio"))
    , AdultNoRadio(named(new QRadioButton(QStringLiteral("No"), this), "AdultNoRadio"))
    , TitleCharsEdit(named(new QLineEdit(this), "TitleCharsEdit"))
    , KeyCharsEdit(named(new QLineEdit(this), "KeyCharsEdit"))
    , KeyWordsEdit(named(new QLineEdit(this), "KeyWordsEdit"))
    , CategoryTree(named(new QTreeWidget(this), "CategoryTree"))
    , CountryNameCombo(
          named(countryCombo(new OpeningCombo(this, [this] { widenCountryName(true); })), "CountryNameCombo"))
    , CountryValueEdit(named(new QLineEdit(this), "CountryValueEdit"))
    , CountryNameAddButton(named(new QPushButton(QStringLiteral("Add"), this), "CountryNameAddButton"))
    , CountryNameList(named(new QListWidget(this), "CountryNameList"))
    , StateEdit(named(new QLineEdit(this), "StateEdit"))
    , StateAddButton(named(new QPushButton(QStringLiteral("Add"), this), "StateAddButton"))
    , StateList(named(new QListWidget(this), "StateList"))
    , CountryCombo(named(countryCombo(new QComboBox(this)), "CountryCombo"))
    , CountryAddButton(named(new QPushButton(QStringLiteral("Add"), this), "CountryAddButton"))
    , CountryList(named(new QListWidget(this), "CountryList"))
    , LanguageCombo(named(new QComboBox(this), "LanguageCombo"))
    , RefererEdit(named(new QLineEdit(this), "RefererEdit"))
    , IndexNowCheck(named(new QCheckBox(QStringLiteral("IndexNow endpoint"), this), "IndexNowCheck")) {
    LanguageCombo->addItems(toQ(languages()));
    CountryNameCombo->setCurrentIndex(kUnitedStatesCountry);
    CategoryTree->header()->hide();
    fillCategoryTree(CategoryTree);
    // Clicking into the value field gives it the wide width back, the counterpart of the drop-down
    // widening as it opens.
    onLeftClick(CountryValueEdit, [this](const QPoint&) { widenCountryName(false); });

    // Either type of site, or neither.
    connect(BusinessCheck, &QCheckBox::toggled, this, [this](bool on) {
        // setChecked(false) on the other box fires its toggled with false, which this pair
        // ignores, so the two handlers do not loop.
        if (on) PersonalCheck->setChecked(false);
    });
    connect(PersonalCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) BusinessCheck->setChecked(false);
    });
    // The text is added as typed, empty or duplicate included.
    connect(StateAddButton, &QPushButton::clicked, this, [this] { StateList->addItem(StateEdit->text()); });
    connect(CountryAddButton, &QPushButton::clicked, this,
            [this] { CountryList->addItem(CountryCombo->currentText()); });
    connect(CountryNameAddButton, &QPushButton::clicked, this, [this] {
        // Adds two rows, the country name and then the value typed beside it. removeCountryName
        // removes a range of rows found by countryNamePair.
        CountryNameList->addItem(CountryNameCombo->currentText());
        CountryNameList->addItem(CountryValueEdit->text());
    });
    addRemoveMenu(StateList, this, [this] { removeSelected(StateList); });
    addRemoveMenu(CountryList, this, [this] { removeSelected(CountryList); });
    addRemoveMenu(CountryNameList, this, [this] { removeCountryName(); });

    auto* tree = group("Limit to Categoryies", this);
    auto* treeLayout = new QVBoxLayout(tree);
    treeLayout->addWidget(CategoryTree);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(limitsColumn());
    layout->addWidget(tree, 1);
    layout->addWidget(listsColumn());
}

QWidget* OptionsSheet::limitsColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Puts each caption in column 0 and its field in column 1, one row per pair in the given
    // order.
    const auto labelled = [](QGroupBox* box, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& [caption, field] : rows) {
            grid->addWidget(new QLabel(QString::fromUtf8(caption), box), r, 0);
            grid->addWidget(field, r++, 1);
        }
        return box;
    };
    layout->addWidget(labelled(group("General Limit(Always Set)", column), {{"Days until Resubmit:", DaysEdit}}));
    auto* type = group("Limit to Type of Site", column);
    auto* typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(BusinessCheck);
    typeLayout->addWidget(PersonalCheck);
    layout->addWidget(type);
    auto* adult = group("Adult OK?", column);
    auto* adultLayout = new QHBoxLayout(adult);
    adultLayout->addWidget(AdultYesRadio);
    adultLayout->addWidget(AdultNoRadio);
    adultLayout->addStretch();
    layout->addWidget(adult);
    layout->addWidget(
        labelled(group("Limit $TITLE$ Characters", column), {{"Maximum Characters:", TitleCharsEdit}}));
    layout->addWidget(labelled(group("Limit $KEY1-A2$ Characters/Words", column),
                               {{"Maximum Characters:", KeyCharsEdit}, {"Maximum Words:", KeyWordsEdit}}));
    auto* language = group("Limit to Language(English for Any)", column);
    (new QVBoxLayout(language))->addWidget(LanguageCombo);
    layout->addWidget(language);
    auto* referer = group("Referer", column);
    // The IndexNow check box shares the referer's row, so the sheet grows no taller.
    auto* refererRow = new QHBoxLayout(referer);
    refererRow->addWidget(RefererEdit, 1);
    IndexNowCheck->setToolTip(QStringLiteral("Sends the site's changed pages as IndexNow JSON posts"));
    refererRow->addWidget(IndexNowCheck);
    layout->addWidget(referer);
    layout->addStretch();
    // The four number boxes are capped at 70 pixels wide.
    for (QLineEdit* number : {DaysEdit, TitleCharsEdit, KeyCharsEdit, KeyWordsEdit})
        number->setMaximumWidth(70);
    return column;
}

QWidget* OptionsSheet::countryNameRow() {
    auto* row = new QWidget(this);
    // Both controls take the drop-down's natural height. The row is fixed at 181 pixels wide (140
    // + 41) by that height, so their places come only from setGeometry in widenCountryName.
    const int height = CountryNameCombo->sizeHint().height();
    row->setFixedSize(kEditLeftNarrow + kNarrow, height);
    // Reparented into the row, which has no layout, so setGeometry positions them directly.
    CountryNameCombo->setParent(row);
    CountryValueEdit->setParent(row);
    CountryNameCombo->setFixedHeight(height);
    CountryValueEdit->setFixedHeight(height);
    // Starts in the wide-drop-down arrangement.
    widenCountryName(true);
    return row;
}

void OptionsSheet::widenCountryName(bool dropDown) {
    // With dropDown true, the drop-down spans 0 to 137 and the field 140 to 181. With it false,
    // the drop-down spans 0 to 41 and the field 44 to 181. The 3-pixel gap stays the same either
    // way.
    CountryNameCombo->setGeometry(0, 0, dropDown ? kWide : kNarrow, CountryNameCombo->height());
    CountryValueEdit->setGeometry(dropDown ? kEditLeftNarrow : kEditLeftWide, 0, dropDown ? kNarrow : kWide,
                                  CountryValueEdit->height());
}

QWidget* OptionsSheet::listsColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Puts the input, a stretch and the Add button on one row above the list, which is kept at
    // least 70 pixels tall.
    const auto listGroup = [column](const char* title, QWidget* input, QPushButton* add, QListWidget* list) {
        auto* box = group(title, column);
        auto* boxLayout = new QVBoxLayout(box);
        auto* inputRow = new QHBoxLayout;
        inputRow->addWidget(input);
        inputRow->addStretch();
        inputRow->addWidget(add);
        boxLayout->addLayout(inputRow);
        boxLayout->addWidget(list);
        list->setMinimumHeight(70);
        return box;
    };
    layout->addWidget(listGroup("Change Country Name", countryNameRow(), CountryNameAddButton, CountryNameList));
    layout->addWidget(listGroup("Limit to State Code", StateEdit, StateAddButton, StateList));
    layout->addWidget(listGroup("Limit to Country", CountryCombo, CountryAddButton, CountryList));
    // The state box gets the wide drop-down's width (137), and the country drop-down gets the two
    // widths together (178).
    StateEdit->setMaximumWidth(kWide);
    CountryCombo->setMaximumWidth(kWide + kNarrow);
    return column;
}

void OptionsSheet::removeCountryName() {
    const auto selected = CountryNameList->selectedItems();
    if (selected.isEmpty()) return;
    const auto [first, last] = countryNamePair(static_cast<size_t>(CountryNameList->count()),
                                               static_cast<size_t>(CountryNameList->row(selected.first())));
    // Removes rows first to last - 1, from the highest down, so each takeItem leaves the lower
    // rows' indexes unchanged. With first 2 and last 4, it removes row 3, then row 2.
    for (size_t i = last; i > first; --i)
        delete CountryNameList->takeItem(static_cast<int>(i - 1));
}

void OptionsSheet::display(const EngineEditor& e) {
    setLineText(DaysEdit, e.days);
    BusinessCheck->setChecked(e.businessOnly);
    // BusinessCheck is set first and wins. A profile with both flags shows only Business ticked,
    // and read then stores personalOnly as false.
    PersonalCheck->setChecked(e.personalOnly && !e.businessOnly);
    (e.adultOk ? AdultYesRadio : AdultNoRadio)->setChecked(true);
    setLineText(TitleCharsEdit, e.titleLimit);
    setLineText(KeyCharsEdit, e.keywordCharLimit);
    setLineText(KeyWordsEdit, e.keywordWordLimit);
    setCategoryTicks(CategoryTree, e.categoryTicks);
    setListLines(CountryNameList, e.countryNames);
    setListLines(StateList, e.stateCodes);
    // The country drop-down is editable, so its text is set directly and need not be one of the
    // list's items.
    setLineText(CountryCombo->lineEdit(), e.countryChoice);
    setListLines(CountryList, e.countryLimits);
    // A language the list does not know (a block written by hand) is offered, so storing keeps it.
    const QString language = toQ(e.language);
    // MatchFixedString compares without case. A stored "english" therefore selects the listed item
    // spelled in another case, and read then gives back the list's spelling.
    if (LanguageCombo->findText(language, Qt::MatchFixedString) < 0) addItemText(LanguageCombo, e.language);
    // The second search finds either the item already listed or the one just added.
    LanguageCombo->setCurrentIndex(LanguageCombo->findText(language, Qt::MatchFixedString));
    setLineText(RefererEdit, e.referer);
    IndexNowCheck->setChecked(e.indexNow);
}

void OptionsSheet::read(EngineEditor& e) const {
    e.days = lineText(DaysEdit);
    e.businessOnly = BusinessCheck->isChecked();
    e.personalOnly = PersonalCheck->isChecked();
    // Only the Yes radio is read, so with neither radio checked adultOk is false.
    e.adultOk = AdultYesRadio->isChecked();
    e.titleLimit = lineText(TitleCharsEdit);
    e.keywordCharLimit = lineText(KeyCharsEdit);
    e.keywordWordLimit = lineText(KeyWordsEdit);
    e.categoryTicks = categoryTicks(CategoryTree);
    e.countryNames = listLines(CountryNameList);
    e.stateCodes = listLines(StateList);
    e.countryChoice = lineText(CountryCombo->lineEdit());
    e.countryLimits = listLines(CountryList);
    e.language = currentItemText(LanguageCombo);
    e.referer = lineText(RefererEdit);
    e.indexNow = IndexNowCheck->isChecked();
}

} // namespace lodestar
