#pragma once
#include "data/profile.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>

#include <array>
#include <random>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace lodestar {

class KeyButton;

// The description box: Enter does not break the line but is reported, as is every key press.
class DescriptionMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    void keyPressed(bool enter);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The profile page: the site's own details on the left, the contact behind it on the right.
class ProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePage(QWidget* parent = nullptr);

    // Website Details
    QLineEdit* URLEdit;
    QLineEdit* URLTitleEdit;
    QLineEdit* FeedEdit; // the site's RSS or Atom feed
    QLineEdit* UserEdit;
    QLineEdit* PassEdit;
    KeyButton* NewKeyButton; // beside the password: a new IndexNow key, and its key file saved
    QComboBox* LanCombo;
    std::array<QLineEdit*, 12> KeyEdits; // Key1 … Key9, KeyA0, KeyA1, KeyA2, read row by row
    DescriptionMemo* DescMemo;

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
    // The site's pages for the IndexNow engines (Pages.txt): an address a line, a tab and its lastmod.
    QPlainTextEdit* PagesMemo;
    QPushButton* ImportSitemapButton;
    // Shown while a sitemap is imported.
    QProgressBar* ImportProgress;
    QPushButton* CancelImportButton;

    // The right-click menu of the user name and password fields.
    QMenu* AutoGenerateMenu;
    QAction* AutoGenerateM;

    // The single-line field that holds a profile text.
    QLineEdit* textField(ProfileField field) const { return fields_[static_cast<size_t>(field)]; }

    void AutoGenerateMClick();

signals:
    // A hint or help text for the main window's third status panel.
    void hint(const QString& text);
    // "Import Sitemap..." was pressed.
    void importSitemapRequested();
    // A field's text changed, or the user chose an entry of a list or the adult choice.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* websiteDetails();
    QWidget* contactDetails();
    void connectFields();
    void moveFocusOn(QWidget* from);
    void showCharacterCount();

    std::array<QLineEdit*, kProfileFieldCount> fields_;
    std::vector<QWidget*> enterChain_; // Enter moves on along this order
    std::mt19937 random_{std::random_device{}()};
};

} // namespace lodestar
