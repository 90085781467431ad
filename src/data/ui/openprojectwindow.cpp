/*
 * Project list window over the folders under `home`. Delete asks first, and the list is refilled
 * unless the user declined.
 */
#include "openprojectwindow.h"

#include "data/catalogue.h"
#include "data/ui/projectdeletion.h"

#include <QPushButton>

namespace lodestar {

OpenProjectWindow::OpenProjectWindow(const std::filesystem::path& home, QWidget* parent)
    : ProjectListWindow(
          QStringLiteral("Open Project"), [home] { return projectDirectories(home); }, parent)
    , home_(home) {
    connect(DeleteButton, &QPushButton::clicked, this, &OpenProjectWindow::DeleteButtonClick);
}

void OpenProjectWindow::DeleteButtonClick() {
    const std::string selected = selectedEntry();
    // With nothing selected, no question is asked.
    if (selected.empty()) return;
    // A failed deletion refills the list too.
    if (deleteProjectAsked(home_, selected) != ProjectDeletion::Declined) fillProjectsList();
}

} // namespace lodestar
