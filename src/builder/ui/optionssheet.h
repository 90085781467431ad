#pragma once
#include "builder/engineeditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace lodestar {

// The Engine Builder's "Options" sheet: the rules a profile must meet for the engine and the engine's
// own names for countries.
class OptionsSheet : public QWidget {
    Q_OBJECT
public:
    explicit OptionsSheet(QWidget* parent = nullptr);

    void display(const EngineEditor& editor);
    void read(EngineEditor& editor) const;

    QLineEdit* DaysEdit;
    QCheckBox* BusinessCheck;
    QCheckBox* PersonalCheck;
    QRadioButton* AdultYesRadio;
    QRadioButton* AdultNoRadio;
    QLineEdit* TitleCharsEdit;
    QLineEdit* KeyCharsEdit;
    QLineEdit* KeyWordsEdit;
    QTreeWidget* CategoryTree;
    QComboBox* CountryNameCombo;
    QLineEdit* CountryValueEdit;
    QPushButton* CountryNameAddButton;
    QListWidget* CountryNameList;
    QLineEdit* StateEdit;
    QPushButton* StateAddButton;
    QListWidget* StateList;
    QComboBox* CountryCombo;
    QPushButton* CountryAddButton;
    QListWidget* CountryList;
    QComboBox* LanguageCombo;
    QLineEdit* RefererEdit;
    QCheckBox* IndexNowCheck;

    // "Remove" of the "Change Country Name" list: the selected entry and its partner.
    void removeCountryName();

private:
    QWidget* limitsColumn();
    QWidget* listsColumn();
    QWidget* countryNameRow();
    // The drop-down and the text field of "Change Country Name" share one row: the one in use wide.
    void widenCountryName(bool dropDown);
};

} // namespace lodestar
