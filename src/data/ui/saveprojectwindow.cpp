/*
 * A fixed-size window holding one name field and a Save button. Both the button and Return in the
 * field emit saveRequested with the field's text. The window centres itself each time it is shown.
 */
#include "saveprojectwindow.h"

#include "widgets/pagewidgets.h"
#include "widgets/windowplace.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lodestar {

SaveProjectWindow::SaveProjectWindow(QWidget* parent)
    : QWidget(parent)
    , NameEdit(named(new QLineEdit(this), "NameEdit"))
    , SaveButton(named(new QPushButton(QStringLiteral("Save"), this), "SaveButton")) {
    setWindowTitle(QStringLiteral("Save Project As"));
    NameEdit->setPlaceholderText(QStringLiteral("Project name"));
    NameEdit->setMinimumWidth(220);
    connect(SaveButton, &QPushButton::clicked, this, &SaveProjectWindow::SaveButtonClick);
    connect(NameEdit, &QLineEdit::returnPressed, this, &SaveProjectWindow::SaveButtonClick);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(NameEdit, 1);
    layout->addWidget(SaveButton);
    makeFixedDialog(this, true);
}

void SaveProjectWindow::SaveButtonClick() {
    // The text is sent as typed, even when empty; judging it is left to the receiver.
    emit saveRequested(NameEdit->text());
}

void SaveProjectWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred after the base class has handled the show, on every showing.
    centreOnScreen(this);
}

} // namespace lodestar
