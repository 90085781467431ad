/*
 * Lays out the Categories sheet and moves an engine's page source, attribute name, harvested lines
 * and category values between an EngineEditor and its widgets. The sheet decides nothing itself.
 * The page source box's extra menu entry only emits parseRequested, and the CATF1 and CATF2
 * buttons only emit sectionChosen with their section marker. showSection sets the buttons back
 * from a marker the window works out. The >> button is the one edit made here, copying the
 * harvested lines over the category values.
 */
#include "categoriessheet.h"

#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lodestar {

CategoriesSheet::CategoriesSheet(QWidget* parent)
    : QWidget(parent)
    , SourceMemo(named(new QPlainTextEdit(this), "SourceMemo"))
    , AttributeLabel(named(new QLabel(QStringLiteral("None"), this), "AttributeLabel"))
    , Catf1Radio(named(new QRadioButton(QStringLiteral("CATF1"), this), "Catf1Radio"))
    , Catf2Radio(named(new QRadioButton(QStringLiteral("CATF2"), this), "Catf2Radio"))
    , GetCategoriesButton(named(new QPushButton(QStringLiteral("Get Categories"), this), "GetCategoriesButton"))
    , HarvestMemo(named(new QPlainTextEdit(this), "HarvestMemo"))
    , MoveButton(named(new QPushButton(QStringLiteral(">>"), this), "MoveButton"))
    , ValuesMemo(named(new QPlainTextEdit(this), "ValuesMemo")) {
    // No wrapping, so each memo line shows as one line of the page source or one category.
    for (QPlainTextEdit* memo : {SourceMemo, HarvestMemo, ValuesMemo})
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SourceMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SourceMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The standard edit menu is built afresh on each request, extended, run, and deleted once
        // exec returns.
        QMenu* menu = SourceMemo->createStandardContextMenu();
        menu->addSeparator();
        QAction* parse = menu->addAction(QStringLiteral("Parse Current HTML"));
        parse->setObjectName(QStringLiteral("ParseCurrentHtmlM"));
        connect(parse, &QAction::triggered, this, &CategoriesSheet::parseRequested);
        // The maker's entry, kept as it was: it never had a function.
        menu->addAction(QStringLiteral("Parse Type 1"))->setObjectName(QStringLiteral("ParseType1M"));
        menu->exec(SourceMemo->mapToGlobal(at));
        delete menu;
    });
    connect(Catf1Radio, &QRadioButton::clicked, this, [this] { emit sectionChosen("$CATF1$"); });
    connect(Catf2Radio, &QRadioButton::clicked, this, [this] { emit sectionChosen("$CATF2$"); });
    // The values box is replaced by the harvested lines as a whole, not merged with what it held.
    connect(MoveButton, &QPushButton::clicked, this, [this] { setMemoLines(ValuesMemo, memoLines(HarvestMemo)); });
    // Just wide enough for ">>" plus 24 pixels.
    MoveButton->setFixedWidth(MoveButton->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 24);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Attribute Name:"), this));
    bar->addWidget(AttributeLabel, 1);
    bar->addWidget(Catf1Radio);
    bar->addWidget(Catf2Radio);
    bar->addWidget(GetCategoriesButton);

    auto* values = new QGroupBox(QStringLiteral("Category Values"), this);
    auto* valuesLayout = new QVBoxLayout(values);
    valuesLayout->addWidget(ValuesMemo);
    auto* lower = new QHBoxLayout;
    lower->addWidget(HarvestMemo, 1);
    lower->addWidget(MoveButton);
    lower->addWidget(values, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(SourceMemo, 1);
    layout->addLayout(lower, 1);
}

void CategoriesSheet::display(const EngineEditor& e) {
    setMemoText(SourceMemo, e.pageSource);
    setLabelText(AttributeLabel, e.attributeName);
    setMemoLines(HarvestMemo, e.harvest);
    setMemoLines(ValuesMemo, e.categoryValues);
}

void CategoriesSheet::read(EngineEditor& e) const {
    e.pageSource = memoText(SourceMemo);
    e.attributeName = labelText(AttributeLabel);
    e.harvest = memoLines(HarvestMemo);
    e.categoryValues = memoLines(ValuesMemo);
}

void CategoriesSheet::showSection(const std::string& marker) {
    // Both buttons clear first: with auto-exclusion on, the last checked one cannot be unchecked.
    for (QRadioButton* radio : {Catf1Radio, Catf2Radio}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    // Any other marker, the empty one included, leaves both buttons unchecked. setChecked emits no
    // clicked signal, so no sectionChosen goes back to the grid from here.
    if (marker == "$CATF1$") Catf1Radio->setChecked(true);
    if (marker == "$CATF2$") Catf2Radio->setChecked(true);
}

} // namespace lodestar
