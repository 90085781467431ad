/*
 * Builds the profile page's form and wires its fields. The constructor creates every field as a
 * named child, lays them out in two group boxes side by side, and then calls connectFields. One
 * event filter covers each field of the Enter chain except the description: it shows a line edit's
 * whole text on hover, emits a field's stored hint on a click, and moves focus along enterChain_
 * on Enter. The description reports Enter through its own keyPressed signal instead. Text changes,
 * list activations and adult-choice clicks all end in the edited signal. The user name and
 * password fields share a right-click menu that fills whichever of them has focus with generated
 * text.
 */
#include "profilepage.h"

#include "core/choicelists.h"
#include "core/text.h"
#include "keybutton.h"
#include "submit/limitedtext.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace lodestar {

namespace {

// Object names of the twelve keyword fields, in KeyEdits order. connectFields pairs kKeyHints by
// the same index, so the two arrays must keep the same order.
constexpr std::array<const char*, 12> kKeyNames{"Key1Edit", "Key2Edit",  "Key3Edit",  "Key4Edit",
                                                "Key5Edit", "Key6Edit",  "Key7Edit",  "Key8Edit",
                                                "Key9Edit", "KeyA0Edit", "KeyA1Edit", "KeyA2Edit"};
// Object names of the five phone parts, in the order numberParts lays them out and weights them.
constexpr std::array<const char*, 5> kPhoneNames{"CCodeEdit", "ACodeEdit", "P1CodeEdit", "P2CodeEdit",
                                                 "ECodeEdit"};
// The fax parts, named in the same order as the phone parts.
constexpr std::array<const char*, 5> kFaxNames{"FCCodeEdit", "FACodeEdit", "FP1CodeEdit", "FP2CodeEdit",
                                               "FECodeEdit"};
constexpr std::array<const char*, 12> kKeyHints{"Key One",  "Key Two", "Key Three",  "Key Four",
                                                "Key Five", "Key Six", "Key Seven",  "Key Eight",
                                                "Key Nine", "Key Ten", "Key Eleven", "Key Twelve"};
// The dynamic property that holds the hint a click on the field shows.
constexpr const char* kHint = "hint";

// Both Return and the keypad's Enter count, so either key moves focus on.
bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The page keeps its width on a small screen, so a long address or name may not fit its field: on
// hover it is shown whole. One that fits needs no tip.
void showWholeText(QLineEdit* edit, const QPoint& at) {
    // The frame and the line edit's own margin of two pixels on each side.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    // For example, a contents width of 200 with a frame of 1 leaves 200 - 2 * 3 = 194 pixels, so
    // only a text wider than 194 pixels gets a tip.
    const int room = edit->contentsRect().width() - 2 * (frame + 2);
    // When the text fits, any tip still showing is hidden instead.
    if (edit->fontMetrics().horizontalAdvance(edit->text()) > room)
        QToolTip::showText(at, edit->text(), edit);
    else
        QToolTip::hideText();
}

// A drop-down list without free text that shows no choice until one is made.
QComboBox* choiceList(const QStringList& entries, const char* name, QWidget* parent) {
    auto* combo = named(new QComboBox(parent), name);
    combo->addItems(entries);
    // Long country names must not widen the page.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy the size hint comes from 12 characters rather than from the longest entry.
    combo->setMinimumContentsLength(12);
    // Index -1 leaves the list blank. Only activated counts as an edit, so this start-up state
    // does not mark the project changed.
    combo->setCurrentIndex(-1);
    return combo;
}

// N comes from the names array, so the result has one line edit per name, index for index, each a
// child of parent.
template <size_t N> std::array<QLineEdit*, N> lineEdits(const std::array<const char*, N>& names, QWidget* parent) {
    std::array<QLineEdit*, N> edits{};
    for (size_t i = 0; i < N; ++i)
        edits[i] = named(new QLineEdit(parent), names[i]);
    return edits;
}

// The layout has no parent yet; the caller's addLayout takes ownership of it.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (auto* widget : widgets)
        layout->addWidget(widget);
    return layout;
}

// Country code, area code, the two number parts and the extension, each as wide as it needs.
QHBoxLayout* numberParts(const std::array<QLineEdit*, 5>& parts) {
    // These are stretch factors, so spare width is shared 2:3:3:4:2. For example, 140 spare pixels
    // go roughly 20, 30, 30, 40 and 20.
    constexpr std::array<int, 5> widths{2, 3, 3, 4, 2};
    auto* layout = new QHBoxLayout;
    layout->setSpacing(3);
    for (size_t i = 0; i < parts.size(); ++i) {
        // The minimum width keeps even the narrowest part usable when the row is squeezed.
        parts[i]->setMinimumWidth(16);
        layout->addWidget(parts[i], widths[i]);
    }
    return layout;
}

} // namespace

// The initializers run in the header's declaration order. That order creates PassEdit before the
// NewKeyButton that is given it, AutoGenerateMenu before the action added to it, and every field
// before fields_. textField indexes fields_ by ProfileField, so its listing must follow that
// enumeration's order. URLEdit gets its starting text before any connection exists, so that text
// is no edit.
ProfilePage::ProfilePage(QWidget* parent)
    : QWidget(parent)
    , URLEdit(named(new QLineEdit(QStringLiteral("http://"), this), "URLEdit"))
    , URLTitleEdit(named(new QLineEdit(this), "URLTitleEdit"))
    , FeedEdit(named(new QLineEdit(this), "FeedEdit"))
    , UserEdit(named(new QLineEdit(this), "UserEdit"))
    , PassEdit(named(new QLineEdit(this), "PassEdit"))
    , NewKeyButton(named(new KeyButton(PassEdit, this), "NewKeyButton"))
    , LanCombo(choiceList(toQ(languages()), "LanCombo", this))
    , KeyEdits(lineEdits(kKeyNames, this))
    , DescMemo(named(new DescriptionMemo(this), "DescMemo"))
    , CompanyEdit(named(new QLineEdit(this), "CompanyEdit"))
    , TitleEdit(named(new QLineEdit(this), "TitleEdit"))
    , FirstEdit(named(new QLineEdit(this), "FirstEdit"))
    , LastEdit(named(new QLineEdit(this), "LastEdit"))
    , EmailEdit(named(new QLineEdit(this), "EmailEdit"))
    , StreetEdit(named(new QLineEdit(this), "StreetEdit"))
    , CityEdit(named(new QLineEdit(this), "CityEdit"))
    , StateCoEdit(named(new QLineEdit(this), "StateCoEdit"))
    , StateEdit(named(new QLineEdit(this), "StateEdit"))
    , ZipEdit(named(new QLineEdit(this), "ZipEdit"))
    , CountryCombo(choiceList(toQ(countries()), "CountryCombo", this))
    , PhoneEdits(lineEdits(kPhoneNames, this))
    , FaxEdits(lineEdits(kFaxNames, this))
    , SiteTypeCombo(choiceList({QStringLiteral("Business"), QStringLiteral("Personal")}, "SiteTypeCombo", this))
    , NoAdultRadio(named(new QRadioButton(QStringLiteral("No Adult Material"), this), "NoAdultRadio"))
    , AdultRadio(named(new QRadioButton(QStringLiteral("Adult Material"), this), "AdultRadio"))
    , PagesMemo(named(new QPlainTextEdit(this), "PagesMemo"))
    , ImportSitemapButton(named(new QPushButton(QStringLiteral("Import Sitemap..."), this), "ImportSitemapButton"))
    , ImportProgress(named(new QProgressBar(this), "ImportProgress"))
    , CancelImportButton(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelImportButton"))
    , AutoGenerateMenu(named(new QMenu(this), "AutoGenerateMenu"))
    , AutoGenerateM(named(AutoGenerateMenu->addAction(QStringLiteral("Auto Generate")), "AutoGenerateM"))
    , fields_{URLTitleEdit,  URLEdit,       UserEdit,      PassEdit,    KeyEdits[0], KeyEdits[1],   KeyEdits[2],
              KeyEdits[3],   KeyEdits[4],   KeyEdits[5],   KeyEdits[6], KeyEdits[7], KeyEdits[8],   KeyEdits[9],
              KeyEdits[10],  KeyEdits[11],  CompanyEdit,   TitleEdit,   FirstEdit,   LastEdit,      EmailEdit,
              StreetEdit,    CityEdit,      StateEdit,     StateCoEdit, ZipEdit,     PhoneEdits[0], PhoneEdits[1],
              PhoneEdits[2], PhoneEdits[3], PhoneEdits[4], FaxEdits[0], FaxEdits[1], FaxEdits[2],   FaxEdits[3],
              FaxEdits[4],   FeedEdit} {
    // A scroll bar that is always shown keeps the text width from changing as lines are added.
    DescMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab, like Enter, moves on to the next field rather than into the text.
    DescMemo->setTabChangesFocus(true);
    // The group makes the two radios one exclusive set. setChecked emits no clicked, so this
    // default choice is not counted as an edit.
    auto* adult = new QButtonGroup(this);
    adult->addButton(NoAdultRadio);
    adult->addButton(AdultRadio);
    NoAdultRadio->setChecked(true);

    // Both halves have stretch 1, so they share the spare width equally.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(websiteDetails(), 1);
    layout->addWidget(contactDetails(), 1);
    connectFields();
}

// Enter is swallowed, but every key is reported, Enter included.
void DescriptionMemo::keyPressEvent(QKeyEvent* event) {
    const bool enter = isEnter(event);
    if (enter)
        event->accept(); // a line break can only reach the description by pasting
    else
        QPlainTextEdit::keyPressEvent(event);
    // The signal is emitted after the key has been handled, so the page's count already includes
    // this key's effect on the text.
    emit keyPressed(enter);
}

void ProfilePage::connectFields() {
    // Focus runs down the left half and then the right. PagesMemo and the radios are not in the
    // chain, so Enter in them is never filtered.
    enterChain_ = {URLEdit, URLTitleEdit, FeedEdit, UserEdit, PassEdit, LanCombo};
    enterChain_.insert(enterChain_.end(), KeyEdits.begin(), KeyEdits.end());
    enterChain_.insert(enterChain_.end(), {DescMemo, CompanyEdit, TitleEdit, FirstEdit, LastEdit, EmailEdit,
                                           StreetEdit, CityEdit, StateEdit, StateCoEdit, ZipEdit, CountryCombo});
    enterChain_.insert(enterChain_.end(), PhoneEdits.begin(), PhoneEdits.end());
    enterChain_.insert(enterChain_.end(), FaxEdits.begin(), FaxEdits.end());
    enterChain_.push_back(SiteTypeCombo);

    const std::vector<std::pair<QWidget*, const char*>> hints{
        {URLEdit, "Enter Full HTTP Address"},
        {URLTitleEdit, "URL Title Between 25-35 characters"},
        {FeedEdit, "The address of the site's RSS or Atom feed, for the engines told of new posts"},
        {UserEdit, "User Name Between 8-10 characters"},
        {PassEdit, "Password, and the IndexNow engines' key: 8 to 128 characters: letters, digits, \"-\""},
        {CompanyEdit, "Enter Company Name. Blank for none."},
        {TitleEdit, "Enter job title here"},
        {FirstEdit, "Enter First Name"},
        {LastEdit, "Enter Last Name"},
        {EmailEdit, "Enter e-mail address"},
        {StreetEdit, "Enter street address"},
        {CityEdit, "Enter City"},
        {StateEdit, "Enter State"},
        {StateCoEdit, "Enter two letter state code"},
        {ZipEdit, "Enter Zip"},
        {CountryCombo, "Select Country"},
        {SiteTypeCombo, "Select Site Type"},
    };
    // Hints are kept as a dynamic property and read back by eventFilter on a mouse press. LanCombo
    // is filtered but has no hint, so a click on it emits nothing.
    for (const auto& [field, text] : hints)
        field->setProperty(kHint, QString::fromLatin1(text));
    // Each keyword field gets the hint at its own index. Both arrays hold 12 entries.
    for (size_t i = 0; i < KeyEdits.size(); ++i)
        KeyEdits[i]->setProperty(kHint, QString::fromLatin1(kKeyHints[i]));
    for (auto* part : PhoneEdits)
        part->setProperty(kHint, QStringLiteral("Enter Phone Number"));
    for (auto* part : FaxEdits)
        part->setProperty(kHint, QStringLiteral("Enter Phone Number"));
    // Filtering the description too would take Enter before DescriptionMemo::keyPressEvent, and so
    // before its keyPressed signal and the character count.
    for (auto* field : enterChain_)
        if (field != DescMemo) field->installEventFilter(this);

    // Texts count as edits however they change; the lists and the adult choice only when the user
    // chooses, so what the program selects at start-up or when opening a project does not.
    for (auto* field : fields_)
        connect(field, &QLineEdit::textChanged, this, &ProfilePage::edited);
    connect(DescMemo, &QPlainTextEdit::textChanged, this, &ProfilePage::edited);
    // activated fires only on a user choice, unlike a change of the current index made by code.
    for (auto* list : {LanCombo, CountryCombo, SiteTypeCombo})
        connect(list, &QComboBox::activated, this, &ProfilePage::edited);
    for (auto* choice : {NoAdultRadio, AdultRadio})
        connect(choice, &QRadioButton::clicked, this, &ProfilePage::edited);

    // Every key in the description refreshes the count. Enter also moves on to CompanyEdit, the
    // next field in the chain.
    connect(DescMemo, &DescriptionMemo::keyPressed, this, [this](bool enter) {
        showCharacterCount();
        if (enter) moveFocusOn(DescMemo);
    });

    // The custom policy replaces the line edit's standard menu with the single auto-generate
    // action. mapToGlobal turns the click position into screen coordinates for popup.
    for (auto* field : {UserEdit, PassEdit}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { AutoGenerateMenu->popup(field->mapToGlobal(at)); });
    }
    connect(AutoGenerateM, &QAction::triggered, this, &ProfilePage::AutoGenerateMClick);
}

bool ProfilePage::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::ToolTip) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // Returning true consumes the event, so the widget's own tooltip never shows. Combos
            // fall through to the default handling.
            showWholeText(edit, static_cast<QHelpEvent*>(event)->globalPos());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && field) {
        // The press is not consumed, so the field still takes focus and places its cursor.
        const QVariant text = field->property(kHint);
        if (text.isValid()) emit hint(text.toString());
    } else if (event->type() == QEvent::KeyPress && field && isEnter(static_cast<QKeyEvent*>(event))) {
        // Consumed, so the field itself never sees the Enter.
        moveFocusOn(field);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ProfilePage::moveFocusOn(QWidget* from) {
    // For example, Enter in KeyEdits[11] moves focus to DescMemo. A widget not in the chain
    // changes nothing. TabFocusReason makes a line edit select its whole text, as it does on Tab.
    const auto at = std::find(enterChain_.begin(), enterChain_.end(), from);
    // Enter in the site type, the end of the chain, does nothing.
    if (at != enterChain_.end() && at + 1 != enterChain_.end()) (*(at + 1))->setFocus(Qt::TabFocusReason);
}

void ProfilePage::showCharacterCount() {
    // Counted as the request builder submits it: two characters for the break after every line.
    const auto text = descriptionText(splitLines(fromQ(DescMemo->toPlainText())));
    emit hint(QStringLiteral("Characters: %1").arg(characterCount(text)));
}

void ProfilePage::AutoGenerateMClick() {
    // This acts on whichever of the two fields has the window's focus, not on the field the menu
    // was opened from; with focus elsewhere nothing changes. setText then fires textChanged and so
    // edited.
    QWidget* focused = window()->focusWidget();
    // Both fields draw from the one engine, which is seeded once per page.
    if (focused == UserEdit)
        UserEdit->setText(toQ(autoGenerated("user", random_)));
    else if (focused == PassEdit)
        PassEdit->setText(toQ(autoGenerated("pass", random_)));
}

QWidget* ProfilePage::websiteDetails() {
    auto* box = new QGroupBox(QStringLiteral("Website Details"), this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    // Each add puts a label in column 0 and the field in column 1, then moves on a row. URL takes
    // row 0, Feed row 2, the password row 4, Language 5, the keyword label 6 and its grid 7, the
    // Description label 8 and the box itself 9.
    const auto add = [&](const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label, box), r, 0);
        grid->addWidget(field, r++, 1);
    };
    add(QStringLiteral("URL:"), URLEdit);
    add(QStringLiteral("URL Title:"), URLTitleEdit);
    add(QStringLiteral("Feed URL:"), FeedEdit);
    add(QStringLiteral("User Name:"), UserEdit);
    // The password row is built by hand because it holds a layout, the field beside its key
    // button.
    grid->addWidget(new QLabel(QStringLiteral("Password:"), box), r, 0);
    grid->addLayout(row({PassEdit, NewKeyButton}), r++, 1);
    add(QStringLiteral("Language:"), LanCombo);

    // The keywords take the whole width of the half, so each of the three columns stays readable.
    auto* keys = new QGridLayout;
    // Row i / 3 and column i % 3 give four rows of three. For example, i = 7 lands in row 2,
    // column 1.
    for (int i = 0; i < static_cast<int>(KeyEdits.size()); ++i)
        keys->addWidget(KeyEdits[static_cast<size_t>(i)], i / 3, i % 3);
    grid->addWidget(new QLabel(QStringLiteral("Keywords:"), box), r++, 0, 1, 2);
    grid->addLayout(keys, r++, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Description"), box), r++, 0, 1, 2);
    grid->addWidget(DescMemo, r, 0, 1, 2);
    // Only this row stretches, so the description takes all the spare height.
    grid->setRowStretch(r, 1);
    return box;
}

QWidget* ProfilePage::contactDetails() {
    auto* box = new QGroupBox(QStringLiteral("Details"), this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    // Labels are made children of the box, which owns them.
    const auto label = [&](const char* text) { return new QLabel(QString::fromLatin1(text), box); };
    const auto add = [&](const char* text, QLayout* fields) {
        grid->addWidget(label(text), r, 0);
        grid->addLayout(fields, r++, 1);
    };
    add("Company:", row({CompanyEdit}));
    add("Title:", row({TitleEdit}));
    add("First Name:", row({FirstEdit}));
    add("Last Name:", row({LastEdit}));
    add("E-Mail:", row({EmailEdit}));
    add("Street:", row({StreetEdit}));
    // The state code sits beside the city, the zip code beside the state.
    StateCoEdit->setFixedWidth(34);
    ZipEdit->setFixedWidth(56);
    add("City:", row({CityEdit, label("State Code:"), StateCoEdit}));
    add("State:", row({StateEdit, label("Zip Code:"), ZipEdit}));
    add("Country:", row({CountryCombo}));
    add("Phone:", numberParts(PhoneEdits));
    add("Fax:", numberParts(FaxEdits));
    add("Site Type:", row({SiteTypeCombo}));
    // The radios span both columns, with no label of their own.
    grid->addLayout(row({NoAdultRadio, AdultRadio}), r++, 0, 1, 2);
    // AlignTop keeps the label level with the memo's first line.
    grid->addWidget(label("Pages:"), r, 0, Qt::AlignTop);
    PagesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PagesMemo->setPlaceholderText(QStringLiteral("Addresses of the site's pages, one a line"));
    PagesMemo->setMaximumHeight(90);
    auto* pages = new QVBoxLayout;
    pages->addWidget(PagesMemo);
    auto* import = new QHBoxLayout;
    import->addWidget(ImportSitemapButton);
    import->addWidget(ImportProgress, 1);
    import->addWidget(CancelImportButton);
    import->addStretch();
    pages->addLayout(import);
    ImportProgress->setAlignment(Qt::AlignCenter);
    // The progress bar and Cancel start hidden; both are handed to the main window's import run.
    ImportProgress->hide();
    CancelImportButton->hide();
    grid->addLayout(pages, r++, 1);
    // The page does not import anything itself: the press only emits importSitemapRequested, which
    // the main window handles.
    connect(ImportSitemapButton, &QPushButton::clicked, this, &ProfilePage::importSitemapRequested);
    // setPlainText from code fires this too, so an imported page list marks the project changed.
    connect(PagesMemo, &QPlainTextEdit::textChanged, this, &ProfilePage::edited);
    // The stretch goes to the empty row below the pages, so the rows above stay packed at the top.
    grid->setRowStretch(r, 1);
    return box;
}

} // namespace lodestar
