#pragma once
// Deleting a project as the user asks for it, shared by the start page's menu and the Open Project
// window. A question to the user, so it lives with the windows, not in the catalogue's core.
#include <filesystem>
#include <string>

namespace lodestar {

enum class ProjectDeletion { Declined, Deleted, Failed };

// The warning question first, then the folder, and a warning when the folder is still there
// afterwards.
ProjectDeletion deleteProjectAsked(const std::filesystem::path& home, const std::string& name);

} // namespace lodestar
