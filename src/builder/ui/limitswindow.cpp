/*
 * Asks for the two maximums of a limited-text placeholder and hands them back through
 * limitsChosen. showFor puts the placeholder into the caption and focuses the characters box.
 * Enter there moves to the words box, and Enter in the words box acts like Done. DoneClick emits
 * both texts as typed, empties the boxes and closes the window.
 */
#include "limitswindow.h"

#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

LimitsWindow::LimitsWindow(QWidget* parent)
    : QWidget(parent)
    , CharsEdit(named(new QLineEdit(QStringLiteral("0"), this), "CharsEdit"))
    , WordsEdit(named(new QLineEdit(QStringLiteral("0"), this), "WordsEdit"))
    , DoneButton(named(new QPushButton(QStringLiteral("Done"), this), "DoneButton")) {
    setWindowTitle(QStringLiteral("Choose Maximums"));
    onEnterKey(CharsEdit, [this] { WordsEdit->setFocus(); });
    onEnterKey(WordsEdit, [this] { DoneClick(); });
    connect(DoneButton, &QPushButton::clicked, this, &LimitsWindow::DoneClick);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Maximum Characters:"), CharsEdit);
    form->addRow(QStringLiteral("Maximum Words:"), WordsEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Wide enough for "Limit $KEYF1CW$" in the caption.
    setMinimumWidth(260);
    makeFixedDialog(this, true);
}

void LimitsWindow::showFor(const QString& placeholder) {
    setWindowTitle(QStringLiteral("Limit ") + placeholder);
    bringUp(this);
    CharsEdit->setFocus();
}

void LimitsWindow::DoneClick() {
    emit limitsChosen(fromQ(CharsEdit->text()), fromQ(WordsEdit->text()));
    // The boxes are emptied after emitting, so the "0" put in by the constructor shows only until
    // the first Done; later showings start blank.
    CharsEdit->clear();
    WordsEdit->clear();
    close();
}

void LimitsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace lodestar
