/*
 * Lays out the Attributes sheet and moves one engine's submit address, method, fields and two
 * session settings between an EngineEditor and its widgets. display fills the widgets and read
 * writes them back. The Fresh check and the character set are kept as markers in the editor's
 * session lines, so read sets or clears just those two through setSessionFlag and setSessionValue.
 * The Accept Proposals button follows the field grid's proposal count and forwards clicks to the
 * grid, and the form chooser shows only what offerForms last gave it.
 */
#include "attributessheet.h"

#include "builder/sessionlines.h"
#include "fieldgrid.h"
#include "submit/engineblock.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

AttributesSheet::AttributesSheet(QWidget* parent)
    : QWidget(parent)
    , CgiEdit(named(new QLineEdit(this), "CgiEdit"))
    , MethodCombo(named(new QComboBox(this), "MethodCombo"))
    , FreshCheck(named(new QCheckBox(QStringLiteral("Fresh form values"), this), "FreshCheck"))
    , CharsetEdit(named(new QLineEdit(this), "CharsetEdit"))
    , AcceptProposalsButton(
          named(new QPushButton(QStringLiteral("Accept Proposals"), this), "AcceptProposalsButton"))
    , FormChoice(named(new QWidget(this), "FormChoice"))
    , FormCombo(named(new QComboBox(this), "FormCombo"))
    , Grid(named(new FieldGrid(this), "Grid1")) {
    MethodCombo->addItems({QStringLiteral("POST"), QStringLiteral("GET")});
    FreshCheck->setToolTip(QStringLiteral("Fetches the submit page before every submission and sends its form "
                                          "with the page's current hidden values (a token) and cookies"));
    CharsetEdit->setPlaceholderText(QStringLiteral("UTF-8"));
    CharsetEdit->setToolTip(QStringLiteral("The character set the form is sent in, when it is not UTF-8: "
                                           "ISO-8859-1, windows-1252, Shift_JIS, …"));
    CharsetEdit->setMaximumWidth(130);
    AcceptProposalsButton->setToolTip(
        QStringLiteral("Takes every value proposed in grey italics; edit a cell to choose another"));
    // Stays off until the grid reports a proposal count above zero, and goes off again when the
    // count drops to zero.
    AcceptProposalsButton->setEnabled(false);
    connect(AcceptProposalsButton, &QPushButton::clicked, Grid, &FieldGrid::acceptProposals);
    connect(Grid, &FieldGrid::proposalsChanged, this,
            [this](int count) { AcceptProposalsButton->setEnabled(count > 0); });

    auto* choiceLayout = new QHBoxLayout(FormChoice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Form:"), FormChoice));
    // Made with this sheet as parent, then moved into FormChoice so that hiding FormChoice hides
    // the combo with it.
    FormCombo->setParent(FormChoice);
    FormCombo->setToolTip(QStringLiteral("The page holds several forms: choose the one to read"));
    choiceLayout->addWidget(FormCombo);
    FormChoice->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Submit CGI:"), this));
    top->addWidget(CgiEdit, 1);
    top->addWidget(MethodCombo);
    auto* form = new QHBoxLayout;
    form->addWidget(FreshCheck);
    form->addSpacing(16);
    form->addWidget(new QLabel(QStringLiteral("Character set:"), this));
    form->addWidget(CharsetEdit);
    form->addStretch();
    form->addWidget(FormChoice);
    form->addWidget(AcceptProposalsButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(Grid, 1);
}

void AttributesSheet::offerForms(const QStringList& forms) {
    // Signals are blocked while the list is cleared and refilled, so anything connected to the
    // combo hears no index changes from it.
    FormCombo->blockSignals(true);
    FormCombo->clear();
    FormCombo->addItems(forms);
    FormCombo->blockSignals(false);
    // With one form or none there is nothing to choose, so the chooser stays hidden.
    FormChoice->setVisible(forms.size() > 1);
}

void AttributesSheet::display(const EngineEditor& e) {
    setLineText(CgiEdit, e.submitCgi);
    // Any method other than "GET", the empty one included, shows as POST.
    MethodCombo->setCurrentIndex(e.method == "GET" ? 1 : 0);
    FreshCheck->setChecked(hasMarker(e.sessionLines, kFreshMarker));
    setLineText(CharsetEdit, valueAfterMarker(e.sessionLines, kCharsetMarker));
    Grid->setRows(e.rows);
}

void AttributesSheet::read(EngineEditor& e) const {
    e.submitCgi = lineText(CgiEdit);
    e.method = fromQ(MethodCombo->currentText());
    setSessionFlag(e.sessionLines, kFreshMarker, FreshCheck->isChecked());
    const QString charset = CharsetEdit->text();
    // Blanks at the ends are cut off, so "  Shift_JIS " is stored as "Shift_JIS"; an entry without
    // them goes through lineText instead.
    setSessionValue(e.sessionLines, kCharsetMarker,
                    charset.trimmed() == charset ? lineText(CharsetEdit) : fromQ(charset.trimmed()));
    e.rows = Grid->rows();
}

} // namespace lodestar
