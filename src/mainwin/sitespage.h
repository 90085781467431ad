#pragma once
#include "core/lines.h"
#include "core/text.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <unordered_map>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace lodestar {

class LazyBrowser;

// The sites page: the engine list and the manual page, the selected engine's details, and the
// site-specific and general category choices.
class SitesPage : public QWidget {
    Q_OBJECT
public:
    explicit SitesPage(const QString& manualPage, QWidget* parent = nullptr);

    // Search Engines && Directories
    QTabWidget* EngineTabs;
    QListWidget* CheckListBox1; // tick = submit in the next run; selection = shown in the details
    LazyBrowser* ManualBrowser;

    // Search Engine Details
    QPlainTextEdit* CategoryMemo;
    QListWidget* StateList;
    QListWidget* CountryList;
    QLabel* TypeLabel;
    QLabel* LanLabel;
    QLabel* AdultLabel;
    QLabel* DayLabel;
    QLineEdit* HomePageEdit;
    QPushButton* HomeVisitButton;
    QLineEdit* SubmitPageEdit;
    QPushButton* SubmitVisitButton;
    QLabel* LastSubmitLabel;

    // Categories
    QTabWidget* CategoryTabs;
    QListWidget* CategoryList;
    QListWidget* SiteList;
    QComboBox* AutoPickCombo;
    QPushButton* AutoPickButton;
    QTreeWidget* CategoryTree;

    // Fills the engine list, every engine unticked, and the site list; both show their names
    // alphabetically ignoring letter case.
    void setEngines(Lines names);
    void setSites(Lines names);
    // Ticks or unticks every engine.
    void setAllTicks(Qt::CheckState state);
    // Ticks the engines named (ignoring letter case) and unticks the others.
    void setTicked(const Lines& names);
    // The engine list's names in displayed order, and those ticked.
    const Lines& engineNames() const { return engineNames_; }
    Lines tickedEngines() const;
    // The engine list's row of the name, found ignoring letter case (the first one), or -1.
    int engineRow(std::string_view name) const;

    // Empties the category text, the state and country lists and the five value displays.
    void clearDetails();

private:
    // The list's names as set, so that reading them back converts no item text; and name (ignoring
    // letter case) → first row, for the thousands of lookups of a run and of opening a project.
    Lines engineNames_;
    std::unordered_map<std::string, int, FoldedHash, FoldedEqual> engineRows_;

    QWidget* engineBox();
    QWidget* detailBox();
    QWidget* categoryBox();
};

} // namespace lodestar
