/*
 * Confirms with the user, then deletes the project's folder and reports which of three outcomes
 * happened. Any answer but Yes leaves the folder untouched.
 */
#include "projectdeletion.h"

#include "core/messages.h"
#include "data/catalogue.h"

namespace lodestar {

ProjectDeletion deleteProjectAsked(const std::filesystem::path& home, const std::string& name) {
    if (showMessage(MessageKind::Warning, "You are about to delete a project and its directory. Continue?",
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return ProjectDeletion::Declined;
    if (deleteProjectDirectory(home, name)) return ProjectDeletion::Deleted;
    showMessage(MessageKind::Warning, "Could not delete directory. See help file for details.");
    return ProjectDeletion::Failed;
}

} // namespace lodestar
