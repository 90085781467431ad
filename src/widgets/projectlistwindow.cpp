/*
 * Builds a fixed, always-on-top window with a name field, an Open button, a project list and a
 * Delete button. The list is filled from the entries function on every showEvent. Clicking an item
 * copies its text into the field, and Open or Return in the field emits openRequested with the
 * field's text. Delete is only created and laid out here; the owner connects it.
 */
#include "projectlistwindow.h"

#include "pagewidgets.h"
#include "qtext.h"
#include "windowplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

ProjectListWindow::ProjectListWindow(const QString& title, std::function<Lines()> entries, QWidget* parent)
    : QWidget(parent)
    , NameEdit(named(new QLineEdit(this), "NameEdit"))
    , OpenButton(named(new QPushButton(QStringLiteral("Open"), this), "OpenButton"))
    , ProjectsList(named(new QListWidget(this), "ProjectsList"))
    , DeleteButton(named(new QPushButton(QStringLiteral("Delete"), this), "DeleteButton"))
    , entries_(std::move(entries)) {
    setWindowTitle(title);
    NameEdit->setMinimumWidth(220);
    ProjectsList->setMinimumHeight(160);
    // Both paths send the field's text, not the list's selection, so a typed name that is not
    // listed is requested as well.
    connect(OpenButton, &QPushButton::clicked, this, [this] { emit openRequested(NameEdit->text()); });
    connect(NameEdit, &QLineEdit::returnPressed, this, [this] { emit openRequested(NameEdit->text()); });
    connect(ProjectsList, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { NameEdit->setText(item->text()); });

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(NameEdit, 1);
    nameRow->addWidget(OpenButton);
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addStretch();
    deleteRow->addWidget(DeleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(new QLabel(QStringLiteral("Projects:"), this));
    layout->addWidget(ProjectsList, 1);
    layout->addLayout(deleteRow);
    // Comes last because makeFixedDialog fixes the size to the size hint of the finished layout.
    makeFixedDialog(this, true);
}

void ProjectListWindow::fillProjectsList() {
    ProjectsList->clear();
    ProjectsList->addItems(toQ(entries_()));
}

std::string ProjectListWindow::selectedEntry() const {
    const auto selected = ProjectsList->selectedItems();
    // Only the first selected item counts; with none selected the result is an empty string.
    return selected.isEmpty() ? std::string() : fromQ(selected.first()->text());
}

void ProjectListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refilled at each showing, so entries added or deleted while the window was hidden are
    // current.
    fillProjectsList();
    centreOnScreen(this);
}

} // namespace lodestar
