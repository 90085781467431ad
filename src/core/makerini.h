#pragma once
#include <filesystem>
#include <string>

namespace lodestar {

// The maker's addresses, from Maker.ini in home (key=value lines, every key optional).
struct MakerInfo {
    std::string webSite;     // key WebSite
    std::string supportForm; // key SupportForm
    std::string supportMail; // key SupportMail
    std::string manualPage;  // key Manual; defaults to the Help.html beside the program
    std::string newsPage;    // key News
    std::string updateList;  // key UpdateList
};

// Missing file or keys fall back to built-in defaults; never fails.
MakerInfo readMakerInfo(const std::filesystem::path& home);

} // namespace lodestar
