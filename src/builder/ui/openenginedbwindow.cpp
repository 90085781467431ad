/*
 * Uses the shared project-list window over the engine DB projects under home, and adds deleting to
 * its Delete button.
 */
#include "openenginedbwindow.h"

#include "builder/enginedbproject.h"
#include "core/messages.h"

#include <QPushButton>

namespace lodestar {

OpenEngineDbWindow::OpenEngineDbWindow(const std::filesystem::path& home, QWidget* parent)
    : ProjectListWindow(
          QStringLiteral("Open Engine DB Project"), [home] { return engineDbProjects(home); }, parent)
    , home_(home) {
    connect(DeleteButton, &QPushButton::clicked, this, &OpenEngineDbWindow::DeleteButtonClick);
}

void OpenEngineDbWindow::DeleteButtonClick() {
    const MessageAnswer answer =
        showMessage(MessageKind::Warning, "You are about to delete a engine DB. Continue?", MessageButtons::YesNo);
    const std::string selected = selectedEntry();
    if (answer != MessageAnswer::Yes || selected.empty()) return;
    if (const std::string fault = engineDbEntryFault(selected); !fault.empty())
        showMessage(MessageKind::Warning, fault);
    else if (!deleteEngineDbProject(home_, selected))
        showMessage(MessageKind::Warning, "Could not delete file. See help file for details.");
    // The list is read again after every attempt, whether it failed or not.
    fillProjectsList();
}

} // namespace lodestar
