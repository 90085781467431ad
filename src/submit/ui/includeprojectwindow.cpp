/*
 * Builds the Include Project window, a fixed dialog that lists the project folders under home. The
 * list is rebuilt on each show; clicking a name copies it into the edit, and Open emits
 * includeRequested with the edit's text.
 */
#include "includeprojectwindow.h"

#include "data/catalogue.h"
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

IncludeProjectWindow::IncludeProjectWindow(std::filesystem::path home, QWidget* parent)
    : QWidget(parent)
    , ProjectsList(named(new QListWidget(this), "ProjectsList"))
    , NameEdit(named(new QLineEdit(this), "NameEdit"))
    , OpenButton(named(new QPushButton(QStringLiteral("Open"), this), "OpenButton"))
    , home_(std::move(home)) {
    setWindowTitle(QStringLiteral("Include Project"));
    ProjectsList->setMinimumHeight(160);
    connect(ProjectsList, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { NameEdit->setText(item->text()); });
    connect(OpenButton, &QPushButton::clicked, this, [this] {
        // Any non-empty text is emitted, including a typed name that is not in the list.
        if (!NameEdit->text().isEmpty()) emit includeRequested(NameEdit->text());
    });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(NameEdit, 1);
    nameRow->addWidget(OpenButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Projects:"), this));
    layout->addWidget(ProjectsList, 1);
    layout->addLayout(nameRow);
    makeFixedDialog(this, true);
}

void IncludeProjectWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refilled on every show, so folders created since the window was last shown appear.
    ProjectsList->clear();
    ProjectsList->addItems(toQ(projectDirectories(home_)));
    centreOnScreen(this);
}

} // namespace lodestar
