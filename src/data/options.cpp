/*
 * Reads and writes home/Options.ini, which holds key=value settings before a "DBList" line and
 * installed database names after it up to "END". readOptions turns any failure to read the file
 * into default options. readGuarded fills fields in a fixed order and stops at the first number or
 * date that does not parse. writeOptionsLines emits the same layout that OptionsLayout reads back.
 */
#include "options.h"

#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"
#include "projectfile.h"

namespace lodestar {

namespace {

std::string flag(bool on) {
    return on ? "1" : "0";
}

// Options.ini's keys come before its "DBList" line, its list of installed databases after it up to
// "END": a name in the list is never read as a setting (projectfile.h has the rule of its escapes).
struct OptionsLayout {
    // When there is no "DBList" line, list is negative and every line may hold a key.
    explicit OptionsLayout(const Lines& lines)
        : lines(lines)
        , list(findMarker(lines, "DBList"))
        , keysEnd(list < 0 ? lines.size() : static_cast<size_t>(list)) {}

    // The key is the text before the first '=', so the value may itself contain '='. Example:
    // "port" finds "Port=8080" and gives "8080". A missing key and an empty value both give an
    // empty string.
    std::string value(std::string_view key) const {
        for (size_t i = 0; i < keysEnd; ++i) {
            const auto eq = lines[i].find('=');
            if (eq != std::string::npos && equalsIgnoreCase(std::string_view(lines[i]).substr(0, eq), key))
                return unescapeText(std::string_view(lines[i]).substr(eq + 1));
        }
        return {};
    }

    const Lines& lines;
    int list;
    size_t keysEnd;
};

// Steps that can stop the reading; false when a value does not parse.
bool readGuarded(const OptionsLayout& file, Options& o, const Date& today) {
    // Stopping is not undone. Example: an unparsable PerPage returns false after the four titles
    // and flags are set, so the date, template, connection and database list keep their defaults.
    const auto value = [&](const char* key) { return file.value(key); };
    ReportSettings& r = o.report;
    r.name = value("RName");
    r.pageTitle = value("RPTitle");
    r.headerTitle = value("RHTitle");
    r.subTitle = value("RSTitle");
    // Only "1" turns a flag on; a missing key reads as off.
    r.noEngineURL = value("EngineURL") == "1";
    r.noSubmitURL = value("SubmitURL") == "1";
    r.noReason = value("Reason") == "1";
    r.noFailed = value("Failed") == "1";
    int number = 0;
    if (!parseInt(value("PerPage"), number)) return false;
    r.perPage = clampTo(number, kPerPageMin, kPerPageMax);
    // RDate is read only under the check; otherwise the date becomes today's.
    if (value("RDateCheck") == "1") {
        r.onlyThisDate = true;
        const auto date = parseDate(value("RDate"));
        if (!date) return false;
        r.date = *date;
    } else {
        r.onlyThisDate = false;
        r.date = today;
    }
    // An empty template is left for readOptionsLines to fill in.
    if (const auto path = value("RTemplate"); !path.empty()) r.templatePath = path;
    ConnectionSettings& c = o.connection;
    c.useProxy = value("Proxy") == "1";
    c.server = value("Server");
    c.port = value("Port");
    if (!parseInt(value("Time"), number)) return false;
    c.timeout = clampTo(number, kTimeoutMin, kTimeoutMax);
    if (!parseInt(value("Conn"), number)) return false;
    c.connections = clampTo(number, kConnectionsMin, kConnectionsMax);
    const Lines& lines = file.lines;
    if (file.list >= 0)
        for (size_t i = static_cast<size_t>(file.list) + 1; i < lines.size() && lines[i] != "END"; ++i)
            if (!lines[i].empty()) o.installedDatabases.push_back(unescapeText(lines[i]));
    return true;
}

} // namespace

std::string defaultTemplatePath(const std::filesystem::path& home) {
    return (home / "Templates" / "Regular_1.html").string();
}

Options readOptionsLines(const Lines* lines, const std::filesystem::path& home, const Date& today) {
    Options options;
    if (lines) {
        const OptionsLayout file(*lines);
        readGuarded(file, options, today);
        // Read on its own: a number that does not parse ends the reading above, and should not cost it.
        if (std::string agent = file.value("Agent"); !agent.empty()) options.connection.userAgent = agent;
    }
    // This runs for every outcome, including no file and a stopped reading.
    if (options.report.templatePath.empty()) options.report.templatePath = defaultTemplatePath(home);
    return options;
}

Options readOptions(const std::filesystem::path& home, const Date& today) {
    try {
        const Lines lines = readLinesFile(home / "Options.ini");
        return readOptionsLines(&lines, home, today);
    } catch (const std::exception&) {
        return readOptionsLines(nullptr, home, today);
    }
}

Lines writeOptionsLines(const Options& o) {
    const ReportSettings& r = o.report;
    const ConnectionSettings& c = o.connection;
    Lines out;
    const auto key = [&](std::string_view name, std::string_view value) {
        out.push_back(std::string(name).append("=").append(escapeValue(value)));
    };
    key("RName", r.name);
    key("RPTitle", r.pageTitle);
    key("RHTitle", r.headerTitle);
    key("RSTitle", r.subTitle);
    key("EngineURL", flag(r.noEngineURL));
    key("SubmitURL", flag(r.noSubmitURL));
    key("Reason", flag(r.noReason));
    key("Failed", flag(r.noFailed));
    key("PerPage", std::to_string(r.perPage));
    // With the check off, neither key is written, so the next read sets the date to that day.
    if (r.onlyThisDate) {
        key("RDateCheck", "1");
        key("RDate", formatDate(r.date));
    }
    key("RTemplate", r.templatePath);
    key("Proxy", flag(c.useProxy));
    key("Server", c.server);
    key("Port", c.port);
    key("Time", std::to_string(c.timeout));
    key("Conn", std::to_string(c.connections));
    key("Agent", c.userAgent);
    out.emplace_back("DBList");
    for (const auto& name : o.installedDatabases)
        out.push_back(escapeLine(name, true));
    // This blank line is skipped on reading.
    out.emplace_back();
    out.emplace_back("END");
    return out;
}

void writeOptions(const std::filesystem::path& home, const Options& options) {
    writeLinesFile(home / "Options.ini", writeOptionsLines(options));
}

} // namespace lodestar
