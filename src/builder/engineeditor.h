#pragma once
#include "core/choicelists.h"
#include "core/lines.h"

#include <string>
#include <utility>
#include <vector>

namespace lodestar {

// One row of the builder's field grid: the field's name as the engine's server expects it and what
// it carries (literal text or a placeholder).
struct FieldRow {
    std::string serverValue;
    std::string programValue;
    bool operator==(const FieldRow&) const = default;
};

// The English entry of the builder's language drop-down: an engine limited to it is no limit at all.
inline constexpr const char* kAnyLanguage = "English";

// Everything the Engine Builder's editor shows, one field per control, so the window is a thin view
// of it and the command line can print it. A default value is the editor as clearing leaves it.
struct EngineEditor {
    // Sheet "Source".
    std::string engineName;
    std::string homeUrl;
    std::string submitUrl;
    // Sheet "Attributes".
    std::string submitCgi;
    std::string method = "POST";
    std::vector<FieldRow> rows{FieldRow{}}; // below the header row; one empty row when cleared
    // Sheet "Categories": the page source box, its attribute label, the harvest box and the values.
    std::string pageSource;
    std::string attributeName = "None";
    Lines harvest;
    Lines categoryValues;
    // Sheet "Options".
    std::string days;
    bool businessOnly = false;
    bool personalOnly = false;
    bool adultOk = false;
    std::string titleLimit = "0";
    std::string keywordCharLimit = "0";
    std::string keywordWordLimit = "0";
    std::vector<bool> categoryTicks = std::vector<bool>(generalCategoryNodes().size()); // by node
    Lines countryNames; // pairs: country entry, the engine's own value for it
    Lines stateCodes;
    std::string countryChoice = countries()[kUnitedStatesCountry]; // the "Limit to Country" drop-down
    Lines countryLimits;
    std::string language = kAnyLanguage;
    std::string referer;
    bool indexNow = false; // "IndexNow endpoint"
    // How the run holds the engine's session and judges its answer: the "$PASSED$", "$FAILED$" and
    // "$LOGIN$" sections and the "$FRESH$" and "$CHARSET$" lines, kept as the block holds them, in its
    // order, so loading and storing an engine never drops them.
    Lines sessionLines;

    bool operator==(const EngineEditor&) const = default;
};

// The entries of the "Change Country Name" list that go with entry `selected` of `count`, as
// [first, last): the list holds pairs from its start, a country entry and the engine's own value for
// it, so an entry's partner is found by its position, whatever either text holds. A last entry
// without a partner stands alone.
std::pair<size_t, size_t> countryNamePair(size_t count, size_t selected);

// The editor as "key: value" lines, lists as one line per entry under their key; what the command
// line prints for an engine.
Lines describeEditor(const EngineEditor& editor);

} // namespace lodestar
