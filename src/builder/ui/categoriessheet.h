#pragma once
#include "builder/engineeditor.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lodestar {

// The Engine Builder's "Categories" sheet: the submit page's source, the categories harvested from
// it and the engine's own category values that the block keeps.
class CategoriesSheet : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesSheet(QWidget* parent = nullptr);

    void display(const EngineEditor& editor);
    void read(EngineEditor& editor) const;
    // Sets the radio button of the section the grid's values choose ("$CATF1$", "$CATF2$"), or none.
    void showSection(const std::string& marker);

    QPlainTextEdit* SourceMemo;
    QLabel* AttributeLabel;
    QRadioButton* Catf1Radio;
    QRadioButton* Catf2Radio;
    QPushButton* GetCategoriesButton;
    QPlainTextEdit* HarvestMemo;
    QPushButton* MoveButton;
    QPlainTextEdit* ValuesMemo;

signals:
    // A click on "CATF1" or "CATF2": the grid is to use that section.
    void sectionChosen(const std::string& marker);
    // "Parse Current HTML" of the page source box's menu.
    void parseRequested();
};

} // namespace lodestar
