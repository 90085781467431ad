#include "options.h"

#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"

namespace lodestar {

namespace {

std::string flag(bool on) {
    return on ? "1" : "0";
}

// Steps that can stop the reading; false when a value does not parse.
bool readGuarded(const Lines& lines, Options& o, const Date& today) {
    const auto value = [&](const char* key) { return keyValue(lines, key); };
    ReportSettings& r = o.report;
    r.name = value("RName");
    r.pageTitle = value("RPTitle");
    r.headerTitle = value("RHTitle");
    r.subTitle = value("RSTitle");
    r.noEngineURL = value("EngineURL") == "1";
    r.noSubmitURL = value("SubmitURL") == "1";
    r.noReason = value("Reason") == "1";
    r.noFailed = value("Failed") == "1";
    int number = 0;
    if (!parseInt(value("PerPage"), number)) return false;
    r.perPage = clampTo(number, kPerPageMin, kPerPageMax);
    if (value("RDateCheck") == "1") {
        r.onlyThisDate = true;
        const auto date = parseDate(value("RDate"));
        if (!date) return false;
        r.date = *date;
    } else {
        r.onlyThisDate = false;
        r.date = today;
    }
    if (const auto path = value("RTemplate"); !path.empty()) r.templatePath = path;
    ConnectionSettings& c = o.connection;
    c.useProxy = value("Proxy") == "1";
    c.server = value("Server");
    c.port = value("Port");
    if (!parseInt(value("Time"), number)) return false;
    c.timeout = clampTo(number, kTimeoutMin, kTimeoutMax);
    if (!parseInt(value("Conn"), number)) return false;
    c.connections = clampTo(number, kConnectionsMin, kConnectionsMax);
    const int list = findMarker(lines, "DBList");
    if (list >= 0)
        for (size_t i = static_cast<size_t>(list) + 1; i < lines.size() && lines[i] != "END"; ++i)
            if (!lines[i].empty()) o.installedDatabases.push_back(lines[i]);
    return true;
}

} // namespace

std::string defaultTemplatePath(const std::filesystem::path& home) {
    return (home / "Templates" / "Regular_1.html").string();
}

Options readOptionsLines(const Lines* lines, const std::filesystem::path& home, const Date& today) {
    Options options;
    if (lines) {
        readGuarded(*lines, options, today);
        // Read on its own: a number that does not parse ends the reading above, and should not cost it.
        if (std::string agent = keyValue(*lines, "Agent"); !agent.empty()) options.connection.userAgent = agent;
    }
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
    Lines out{"RName=" + r.name,
              "RPTitle=" + r.pageTitle,
              "RHTitle=" + r.headerTitle,
              "RSTitle=" + r.subTitle,
              "EngineURL=" + flag(r.noEngineURL),
              "SubmitURL=" + flag(r.noSubmitURL),
              "Reason=" + flag(r.noReason),
              "Failed=" + flag(r.noFailed),
              "PerPage=" + std::to_string(r.perPage)};
    if (r.onlyThisDate) out.insert(out.end(), {"RDateCheck=1", "RDate=" + formatDate(r.date)});
    out.insert(out.end(), {"RTemplate=" + r.templatePath, "Proxy=" + flag(c.useProxy), "Server=" + c.server,
                           "Port=" + c.port, "Time=" + std::to_string(c.timeout),
                           "Conn=" + std::to_string(c.connections), "Agent=" + c.userAgent, "DBList"});
    out.insert(out.end(), o.installedDatabases.begin(), o.installedDatabases.end());
    out.emplace_back();
    out.emplace_back("END");
    return out;
}

void writeOptions(const std::filesystem::path& home, const Options& options) {
    writeLinesFile(home / "Options.ini", writeOptionsLines(options));
}

} // namespace lodestar
