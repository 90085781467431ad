#pragma once
// Opening an address with the desktop's default handler (a web browser, a file viewer).
#include <filesystem>
#include <string>

class QUrl;

namespace lodestar {

// Opens `url` with the desktop's default handler. When that fails (no default browser, nothing
// registered for the address), a warning shows the address so the user can copy it; false then.
bool openWithDesktop(const QUrl& url);

// Opens the program's guide, Help.html in the home, at the section with the id `section` when one is
// given.
bool openHelp(const std::filesystem::path& home, const std::string& section = {});

} // namespace lodestar
