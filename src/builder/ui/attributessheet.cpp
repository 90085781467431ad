#include "attributessheet.h"

#include "fieldgrid.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lodestar {

AttributesSheet::AttributesSheet(QWidget* parent)
    : QWidget(parent)
    , CgiEdit(named(new QLineEdit(this), "CgiEdit"))
    , MethodCombo(named(new QComboBox(this), "MethodCombo"))
    , Grid(named(new FieldGrid(this), "Grid1")) {
    MethodCombo->addItems({QStringLiteral("POST"), QStringLiteral("GET")});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Submit CGI:"), this));
    top->addWidget(CgiEdit, 1);
    top->addWidget(MethodCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
}

void AttributesSheet::display(const EngineEditor& e) {
    setLineText(CgiEdit, e.submitCgi);
    MethodCombo->setCurrentIndex(e.method == "GET" ? 1 : 0);
    Grid->setRows(e.rows);
}

void AttributesSheet::read(EngineEditor& e) const {
    e.submitCgi = fromQ(CgiEdit->text());
    e.method = fromQ(MethodCombo->currentText());
    e.rows = Grid->rows();
}

} // namespace lodestar
