/*
 * Sorts name lists alphabetically, ignoring ASCII case, and builds the site category choices for a
 * fresh start as flat name/"0" pairs.
 */
#include "choicelists.h"

#include "core/text.h"

#include <algorithm>

namespace lodestar {

namespace {

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return static_cast<unsigned char>(toLowerAscii(c)); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return lower(x) < lower(y); });
    // A false result means either b sorts first or the names match ignoring case. Only a match
    // falls through to byte order. For example, "Abc" sorts before "abc" because 'A' (65) is less
    // than 'a' (97).
    if (less || !equalsIgnoreCase(a, b)) return less;
    return a < b;
}

} // namespace

Lines sortedIgnoringCase(Lines names) {
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

Lines freshSiteChoices(const Lines& sites) {
    Lines choices;
    // Two entries per site. For example, {"A","B"} becomes A,0,B,0.
    choices.reserve(sites.size() * 2);
    for (const auto& site : sites) {
        choices.push_back(site);
        choices.push_back("0");
    }
    return choices;
}

} // namespace lodestar
