#include "profilepage.h"

#include "core/catalogs.h"
#include "core/ui/qtext.h"
#include "pagewidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace lodestar {

namespace {

constexpr std::array<const char*, 12> kKeyNames{"Key1Edit", "Key2Edit",  "Key3Edit",  "Key4Edit",
                                                "Key5Edit", "Key6Edit",  "Key7Edit",  "Key8Edit",
                                                "Key9Edit", "KeyA0Edit", "KeyA1Edit", "KeyA2Edit"};
constexpr std::array<const char*, 5> kPhoneNames{"CCodeEdit", "ACodeEdit", "P1CodeEdit", "P2CodeEdit",
                                                 "ECodeEdit"};
constexpr std::array<const char*, 5> kFaxNames{"FCCodeEdit", "FACodeEdit", "FP1CodeEdit", "FP2CodeEdit",
                                               "FECodeEdit"};

// A drop-down list without free text that shows no choice until one is made.
QComboBox* choiceList(const QStringList& entries, const char* name, QWidget* parent) {
    auto* combo = named(new QComboBox(parent), name);
    combo->addItems(entries);
    // Long country names must not widen the page.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    combo->setCurrentIndex(-1);
    return combo;
}

template <size_t N> std::array<QLineEdit*, N> lineEdits(const std::array<const char*, N>& names, QWidget* parent) {
    std::array<QLineEdit*, N> edits{};
    for (size_t i = 0; i < N; ++i)
        edits[i] = named(new QLineEdit(parent), names[i]);
    return edits;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (auto* widget : widgets)
        layout->addWidget(widget);
    return layout;
}

} // namespace

ProfilePage::ProfilePage(QWidget* parent)
    : QWidget(parent)
    , URLEdit(named(new QLineEdit(QStringLiteral("http://"), this), "URLEdit"))
    , URLTitleEdit(named(new QLineEdit(this), "URLTitleEdit"))
    , UserEdit(named(new QLineEdit(this), "UserEdit"))
    , PassEdit(named(new QLineEdit(this), "PassEdit"))
    , LanCombo(choiceList(toQ(languages()), "LanCombo", this))
    , KeyEdits(lineEdits(kKeyNames, this))
    , DescMemo(named(new QPlainTextEdit(this), "DescMemo"))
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
    , AdultRadio(named(new QRadioButton(QStringLiteral("Adult Material"), this), "AdultRadio")) {
    DescMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* adult = new QButtonGroup(this);
    adult->addButton(NoAdultRadio);
    adult->addButton(AdultRadio);
    NoAdultRadio->setChecked(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(websiteDetails(), 1);
    layout->addWidget(contactDetails(), 1);
}

QWidget* ProfilePage::websiteDetails() {
    auto* box = new QGroupBox(QStringLiteral("Website Details"), this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    const auto add = [&](const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label, box), r, 0);
        grid->addWidget(field, r++, 1);
    };
    add(QStringLiteral("URL:"), URLEdit);
    add(QStringLiteral("URL Title:"), URLTitleEdit);
    add(QStringLiteral("User Name:"), UserEdit);
    add(QStringLiteral("Password:"), PassEdit);
    add(QStringLiteral("Language:"), LanCombo);

    auto* keys = new QGridLayout;
    for (int i = 0; i < static_cast<int>(KeyEdits.size()); ++i)
        keys->addWidget(KeyEdits[static_cast<size_t>(i)], i / 3, i % 3);
    grid->addWidget(new QLabel(QStringLiteral("Keywords:"), box), r, 0, Qt::AlignTop);
    grid->addLayout(keys, r++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Description"), box), r++, 0, 1, 2);
    grid->addWidget(DescMemo, r, 0, 1, 2);
    grid->setRowStretch(r, 1);
    return box;
}

QWidget* ProfilePage::contactDetails() {
    auto* box = new QGroupBox(QStringLiteral("Details"), this);
    auto* grid = new QGridLayout(box);
    int r = 0;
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
    StateCoEdit->setMaximumWidth(50);
    ZipEdit->setMaximumWidth(90);
    add("City:", row({CityEdit, label("State Code:"), StateCoEdit}));
    add("State:", row({StateEdit, label("Zip Code:"), ZipEdit}));
    add("Country:", row({CountryCombo}));
    add("Phone:", row({PhoneEdits[0], PhoneEdits[1], PhoneEdits[2], PhoneEdits[3], PhoneEdits[4]}));
    add("Fax:", row({FaxEdits[0], FaxEdits[1], FaxEdits[2], FaxEdits[3], FaxEdits[4]}));
    add("Site Type:", row({SiteTypeCombo}));
    grid->addLayout(row({NoAdultRadio, AdultRadio}), r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    return box;
}

} // namespace lodestar
