#include "engineeditor.h"

#include "blockmapping.h"
#include "submit/engineblock.h"

#include <algorithm>

namespace lodestar {

namespace {

const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

void addEach(Lines& out, const std::string& key, const Lines& entries) {
    for (const auto& entry : entries)
        out.push_back(key + ": " + entry);
}

} // namespace

std::pair<size_t, size_t> countryNamePair(size_t count, size_t selected) {
    if (selected >= count) return {count, count};
    const size_t first = selected - selected % 2;
    return {first, std::min(first + 2, count)};
}

Lines describeEditor(const EngineEditor& e) {
    Lines out{"Engine Name: " + e.engineName, "Home URL: " + e.homeUrl, "Submit URL: " + e.submitUrl,
              "Submit CGI: " + e.submitCgi, "Method: " + e.method};
    // Server value and program value apart by a tab: either may hold "=" or spaces.
    for (const auto& row : e.rows)
        if (!row.serverValue.empty() || !row.programValue.empty())
            out.push_back("Field: " + row.serverValue + "\t" + row.programValue);
    addEach(out, "Category Value", e.categoryValues);
    out.push_back("Days until Resubmit: " + e.days);
    out.push_back(std::string("Business Only: ") + yesNo(e.businessOnly));
    out.push_back(std::string("Personal Only: ") + yesNo(e.personalOnly));
    out.push_back(std::string("Adult OK: ") + yesNo(e.adultOk));
    out.push_back("Title Maximum Characters: " + e.titleLimit);
    out.push_back("Keyword Maximum Characters: " + e.keywordCharLimit);
    out.push_back("Keyword Maximum Words: " + e.keywordWordLimit);
    for (size_t i = 0; i < e.categoryTicks.size(); ++i)
        if (e.categoryTicks[i]) out.push_back("Category: " + categoryLine(static_cast<int>(i)));
    addEach(out, "Change Country Name", e.countryNames);
    addEach(out, "State Code", e.stateCodes);
    addEach(out, "Country", e.countryLimits);
    out.push_back("Language: " + e.language);
    out.push_back("Referer: " + e.referer);
    out.push_back(std::string("IndexNow endpoint: ") + yesNo(e.indexNow));
    // The session's lines only when the engine has them, read as the run reads them.
    const Lines& session = e.sessionLines;
    addEach(out, "Passed when", sectionLines(session, kPassedMarker));
    addEach(out, "Failed when", sectionLines(session, kFailedMarker));
    if (hasMarker(session, kFreshMarker)) out.emplace_back("Fresh form: Yes");
    if (hasMarker(session, kLoginMarker)) {
        const Lines login = sectionLines(session, kLoginMarker);
        out.push_back("Login page: " + blockLine(login, 0));
        out.push_back("Login data: " + blockLine(login, 1));
    }
    if (hasMarker(session, kCharsetMarker)) out.push_back("Charset: " + valueAfterMarker(session, kCharsetMarker));
    return out;
}

} // namespace lodestar
