#include "openprojectwindow.h"

#include "data/catalogue.h"
#include "data/ui/projectdeletion.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

OpenProjectWindow::OpenProjectWindow(const std::filesystem::path& home, QWidget* parent)
    : QWidget(parent)
    , NameEdit(named(new QLineEdit(this), "NameEdit"))
    , OpenButton(named(new QPushButton(QStringLiteral("Open"), this), "OpenButton"))
    , ProjectsList(named(new QListWidget(this), "ProjectsList"))
    , DeleteButton(named(new QPushButton(QStringLiteral("Delete"), this), "DeleteButton"))
    , home_(home) {
    setWindowTitle(QStringLiteral("Open Project"));
    NameEdit->setMinimumWidth(220);
    ProjectsList->setMinimumHeight(160);
    connect(OpenButton, &QPushButton::clicked, this, &OpenProjectWindow::OpenButtonClick);
    connect(NameEdit, &QLineEdit::returnPressed, this, &OpenProjectWindow::OpenButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &OpenProjectWindow::DeleteButtonClick);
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
    makeFixedDialog(this, true);
}

void OpenProjectWindow::fillProjectsList() {
    ProjectsList->clear();
    ProjectsList->addItems(toQ(projectDirectories(home_)));
}

void OpenProjectWindow::OpenButtonClick() {
    emit openRequested(NameEdit->text());
}

void OpenProjectWindow::DeleteButtonClick() {
    const auto selected = ProjectsList->selectedItems();
    if (selected.isEmpty()) return;
    if (deleteProjectAsked(home_, fromQ(selected.first()->text())) != ProjectDeletion::Declined)
        fillProjectsList();
}

void OpenProjectWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fillProjectsList();
    centreOnScreen(this);
}

} // namespace lodestar
