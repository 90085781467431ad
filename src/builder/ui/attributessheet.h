#pragma once
#include "builder/engineeditor.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace lodestar {

class FieldGrid;

// The Engine Builder's "Attributes" sheet: where the form goes, by which method, with which fields.
class AttributesSheet : public QWidget {
    Q_OBJECT
public:
    explicit AttributesSheet(QWidget* parent = nullptr);

    void display(const EngineEditor& editor);
    void read(EngineEditor& editor) const;

    QLineEdit* CgiEdit;
    QComboBox* MethodCombo;
    FieldGrid* Grid;
};

} // namespace lodestar
