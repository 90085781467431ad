/*
 * Builds the small fixed window in which a name is typed for saving the builder database. Save and
 * Enter both emit saveRequested with the typed text, and each showing centres the window and puts
 * the cursor in the name field.
 */
#include "saveenginedbwindow.h"

#include "widgets/pagewidgets.h"
#include "widgets/windowplace.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lodestar {

SaveEngineDbWindow::SaveEngineDbWindow(QWidget* parent)
    : QWidget(parent)
    , NameEdit(named(new QLineEdit(this), "SaveNameEdit"))
    , SaveButton(named(new QPushButton(QStringLiteral("Save"), this), "SaveButton")) {
    setWindowTitle(QStringLiteral("Save Engine DB Project"));
    NameEdit->setMinimumWidth(220);
    // One lambda serves both the button and Enter, so the two paths always send the same text.
    const auto save = [this] { emit saveRequested(NameEdit->text()); };
    connect(SaveButton, &QPushButton::clicked, this, save);
    connect(NameEdit, &QLineEdit::returnPressed, this, save);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(NameEdit, 1);
    layout->addWidget(SaveButton);
    makeFixedDialog(this, true);
}

void SaveEngineDbWindow::clearName() {
    NameEdit->clear();
}

void SaveEngineDbWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
    NameEdit->setFocus();
}

} // namespace lodestar
