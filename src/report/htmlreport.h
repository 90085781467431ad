#pragma once
#include "core/messages.h"
#include "data/enginedb.h"
#include "data/profile.h"
#include "data/reporttable.h"
#include "data/settings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lodestar {

// What a report is made from: the open project's report table, profile and report settings (the
// first-page template is settings.templatePath), the engine database for the engines' addresses,
// the project directory (empty while the project was never saved) and today's date text.
struct HtmlReportSources {
    const ReportTable& table;
    const EngineDatabase& engines;
    const Profile& profile;
    const ReportSettings& settings;
    std::filesystem::path projectDir;
    std::string todayText;
};

struct ReportMessage {
    MessageKind kind = MessageKind::Information;
    MessageButtons buttons = MessageButtons::Ok;
    std::string text;
};

struct HtmlReport {
    std::vector<std::filesystem::path> pages; // Report_1.html, Report_2.html, ... as written
    std::vector<ReportMessage> messages;      // for the user, in this order, once the generation is over
    std::string failure; // why the report is not whole (also among the messages); empty when it is
};

// Rows placed so far and the number of rows taken from the table, for the "Progress" window.
using HtmlReportProgress = std::function<void(int position, int maximum)>;

// Fills the page templates with the taken rows, `settings.perPage` rows a page, and writes the pages
// atomically into the project directory, replacing pages of the same names. Never throws: a page
// that cannot be written ends the generation with the file layer's error as its message.
HtmlReport generateHtmlReport(const HtmlReportSources& sources, const HtmlReportProgress& progress = {});

} // namespace lodestar
