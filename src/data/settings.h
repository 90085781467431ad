#pragma once
#include "core/datetext.h"
#include "core/programversion.h"

#include <string>

namespace lodestar {

// The report settings: kept by the Options window, copied into and out of every project file.
struct ReportSettings {
    std::string name;        // "Submitted By:"
    std::string pageTitle;   // "Page Title:"
    std::string headerTitle; // "Header Title:"
    std::string subTitle;    // "Sub Title:"
    bool noEngineURL = false;
    bool noSubmitURL = false;
    bool noReason = false;
    bool noFailed = false;
    int perPage = 50;
    bool onlyThisDate = false;
    Date date{2002, 9, 1}; // the date box's built-in date until something sets it
    std::string templatePath;
    bool operator==(const ReportSettings&) const = default;
};

// Proxy, time-out, parallel connections and the User-Agent for all HTTP work.
struct ConnectionSettings {
    bool useProxy = false;
    std::string server;
    std::string port;
    int timeout = 40;                           // seconds, 0 = never abort for time
    int connections = 20;                       // worker threads of a run
    std::string userAgent = defaultUserAgent(); // program-wide: kept in Options.ini, never in a project
    bool operator==(const ConnectionSettings&) const = default;
};

// Limits of the number boxes; values set by the program are clamped to them.
inline constexpr int kPerPageMin = 0, kPerPageMax = 10000;
inline constexpr int kTimeoutMin = 0, kTimeoutMax = 200;
inline constexpr int kConnectionsMin = 1, kConnectionsMax = 20;
int clampTo(int value, int low, int high);

} // namespace lodestar
