#pragma once
#include "core/lines.h"

#include <string>
#include <string_view>

namespace lodestar {

// What the sites page's detail panel shows for one engine block.
struct EngineDetails {
    Lines categories;       // "Specific :: Categories": the "$CATEGORY$" section
    Lines states;           // "State Specific:": the "$STCO$" section
    Lines countries;        // "Country Specific:": names of "$COUNTRYF1$" and "$CCO$", sorted
    std::string siteType;   // "Type of Sites:"
    std::string language;   // "Langauge:"
    std::string adult;      // "Adult Sites:" "No" / "Yes"; empty for an engine without a block
    std::string resubmit;   // "Resubmit(Days):" the interval and " Days", empty without "$DAY$"
    std::string homePage;   // block line 1
    std::string submitPage; // block line 2
};
EngineDetails engineDetails(const Lines& block);

// The site-specific categories an engine offers: every line of its "$CATF1$" section, or the
// second line of every pair of its "$CATF2$" section; empty when its block has neither.
Lines siteCategories(const Lines& block);

// Auto Pick: the position of the last category holding `text` (both upper-cased), or -1. An empty
// text matches nothing.
int autoPickChoice(const Lines& categories, std::string_view text);

} // namespace lodestar
