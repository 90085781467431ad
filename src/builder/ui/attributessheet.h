#pragma once
#include "builder/engineeditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lodestar {

class FieldGrid;

// The Engine Builder's "Attributes" sheet: where the form goes, by which method, with which fields,
// whether its hidden values are fetched afresh for every submission ("$FRESH$") and in which character
// set it is sent ("$CHARSET$").
class AttributesSheet : public QWidget {
    Q_OBJECT
public:
    explicit AttributesSheet(QWidget* parent = nullptr);

    void display(const EngineEditor& editor);
    // Writes its own session lines into the editor's, leaving the other markers' lines as they are.
    void read(EngineEditor& editor) const;

    // The forms of the page read last, described, the one read first; hidden unless there are several.
    void offerForms(const QStringList& forms);

    QLineEdit* CgiEdit;
    QComboBox* MethodCombo;
    QCheckBox* FreshCheck;
    QLineEdit* CharsetEdit;
    QPushButton* AcceptProposalsButton;
    QWidget* FormChoice;
    QComboBox* FormCombo;
    FieldGrid* Grid;
};

} // namespace lodestar
