#pragma once
#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace lodestar {

// The profile page: the site's own details on the left, the contact behind it on the right.
class ProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePage(QWidget* parent = nullptr);

    // Website Details
    QLineEdit* URLEdit;
    QLineEdit* URLTitleEdit;
    QLineEdit* UserEdit;
    QLineEdit* PassEdit;
    QComboBox* LanCombo;
    std::array<QLineEdit*, 12> KeyEdits; // Key1 … Key9, KeyA0, KeyA1, KeyA2, read row by row
    QPlainTextEdit* DescMemo;

    // Details
    QLineEdit* CompanyEdit;
    QLineEdit* TitleEdit;
    QLineEdit* FirstEdit;
    QLineEdit* LastEdit;
    QLineEdit* EmailEdit;
    QLineEdit* StreetEdit;
    QLineEdit* CityEdit;
    QLineEdit* StateCoEdit;
    QLineEdit* StateEdit;
    QLineEdit* ZipEdit;
    QComboBox* CountryCombo;
    std::array<QLineEdit*, 5> PhoneEdits; // country code, area code, number part 1, part 2, extension
    std::array<QLineEdit*, 5> FaxEdits;
    QComboBox* SiteTypeCombo;
    QRadioButton* NoAdultRadio;
    QRadioButton* AdultRadio;

private:
    QWidget* websiteDetails();
    QWidget* contactDetails();
};

} // namespace lodestar
