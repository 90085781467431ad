#include "enginedetails.h"

#include "core/markers.h"
#include "core/text.h"
#include "engineblock.h"

namespace lodestar {

namespace {

// "$COUNTRYF1$" holds pairs of country name and the engine's own code for it: only the names
// are shown. Stepping stops on the exact "$END$" or at the end of the block.
Lines countryNames(const Lines& block) {
    Lines names;
    const int at = findMarker(block, "$COUNTRYF1$");
    if (at < 0) return names;
    for (size_t i = static_cast<size_t>(at) + 1; i < block.size() && block[i] != kSectionEnd; i += 2)
        names.push_back(block[i]);
    return names;
}

} // namespace

EngineDetails engineDetails(const Lines& wholeBlock) {
    EngineDetails d;
    // Nothing is known of an engine the database has no block for, not even that it takes adult sites.
    if (wholeBlock.empty()) return d;
    const Lines block = blockRules(wholeBlock);
    d.countries = countryNames(block);
    d.states = sectionLines(block, "$STCO$");
    if (hasMarker(block, "$CCO$")) {
        const Lines codes = sectionLines(block, "$CCO$");
        d.countries.insert(d.countries.end(), codes.begin(), codes.end());
    }
    sortIgnoringCase(d.countries);
    d.siteType = valueAfterMarker(block, "$TYPE$");
    d.categories = sectionLines(block, "$CATEGORY$");
    d.language = valueAfterMarker(block, "$LAN$");
    d.adult = hasMarker(block, "$ADULT$") ? "No" : "Yes";
    if (hasMarker(block, "$DAY$")) d.resubmit = valueAfterMarker(block, "$DAY$") + " Days";
    d.homePage = blockLine(wholeBlock, 1);
    d.submitPage = blockLine(wholeBlock, 2);
    return d;
}

Lines siteCategories(const Lines& block) {
    Lines categories;
    size_t at = 1; // line 0 is the start line, even of an engine named "CATF1"
    while (at < block.size() && block[at] != "$CATF1$" && block[at] != "$CATF2$")
        ++at;
    if (at == block.size()) return categories;
    if (block[at] == "$CATF1$") {
        for (size_t i = at + 1; i < block.size() && block[i] != kSectionEnd; ++i)
            categories.push_back(block[i]);
        return categories;
    }
    const auto isEnd = [&](size_t i) { return i < block.size() && block[i] == kSectionEnd; };
    // Pairs of value and text: the second line of each pair is offered. A pair cut short by the
    // section's end offers nothing.
    for (size_t i = at + 2; i < block.size() && !isEnd(i - 1) && !isEnd(i); i += 2) {
        categories.push_back(block[i]);
        if (isEnd(i + 1) || isEnd(i + 2)) break;
    }
    return categories;
}

int autoPickChoice(const Lines& categories, std::string_view text) {
    if (text.empty()) return -1;
    const std::string wanted = toUpperAscii(text);
    int choice = -1;
    for (size_t i = 0; i < categories.size(); ++i)
        if (toUpperAscii(categories[i]).find(wanted) != std::string::npos) choice = static_cast<int>(i);
    return choice;
}

} // namespace lodestar
