/*
 * Reads Maker.ini in the home into MakerInfo, giving each key whose value is missing or empty a
 * built-in default.
 */
#include "makerini.h"

#include "files.h"
#include "markers.h"

namespace lodestar {

MakerInfo readMakerInfo(const std::filesystem::path& home) {
    Lines lines;
    // Any exception from reading leaves lines empty, so every key takes its default.
    try {
        lines = readLinesFile(home / "Maker.ini");
    } catch (const std::exception&) {
        // The file is optional: every address has a default.
    }
    const auto value = [&](const char* key, std::string fallback) {
        auto v = keyValue(lines, key);
        // A key present with an empty value also takes the default.
        return v.empty() ? fallback : v;
    };
    MakerInfo info;
    info.webSite = value("WebSite", "https://www.norvane.example/");
    info.supportForm = value("SupportForm", "https://www.norvane.example/support/");
    info.supportMail = value("SupportMail", "support@norvane.example");
    info.manualPage = value("Manual", "file://" + (home / "Help.html").string());
    info.newsPage = value("News", "https://www.norvane.example/news/");
    info.updateList = value("UpdateList", "https://www.norvane.example/update/list.txt");
    return info;
}

} // namespace lodestar
