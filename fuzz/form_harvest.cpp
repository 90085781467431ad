// The Engine Builder's harvest of a submit page (the page text and the category field's name) and its
// capture of a form the browser sends (an address and a request body).
#include "builder/blockmapping.h"
#include "builder/fieldproposals.h"
#include "builder/formcapture.h"
#include "builder/formharvest.h"
#include "core/error.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

#include <algorithm>

using namespace lodestar;

LODESTAR_FUZZ_TARGET(form_harvest) {
    // The category field's name, the page; then an address and a body for the capture.
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 4);
    const std::string attribute(parts[0]);
    const FormHarvest pairs = harvestForm(parts[1], attribute, CategorySection::Catf2);
    const FormHarvest values = harvestForm(parts[1], attribute, CategorySection::Catf1);
    for (const FormHarvest* harvest : {&pairs, &values}) {
        fuzz::require(harvest->prepared.find('&') == std::string::npos, "an \"&\" reaches the scanner");
        fuzz::require(harvest->prepared.find_first_of("\r\n") == std::string::npos,
                      "a line break reaches the scanner");
        for (const auto& line : harvest->trace)
            fuzz::require(line.find('=') != std::string::npos, "a trace line without \"=\"");
    }
    // The categories come in pairs, a value and its text; one line each is the value alone.
    fuzz::require(pairs.categories.size() % 2 == 0, "a category without its text");
    Lines firstLines;
    for (size_t i = 0; i < pairs.categories.size(); i += 2)
        firstLines.push_back(pairs.categories[i]);
    fuzz::requireSameLines(firstLines, values.categories, "the values differ from the pairs' first lines");
    for (size_t i = 0; i < pairs.categories.size(); i += 2)
        fuzz::require(!pairs.categories[i].empty(), "a category that sends nothing");

    try {
        const auto form = captureForm(parts[2], parts[3]);
        if (!form) return 0;
        fuzz::require(!form->rows.empty(), "a form without rows");
        // Every row is the pair as sent, or a placeholder the value decodes to.
        const std::string_view sent = parts[3].empty() ? parts[2].substr(parts[2].find('?') + 1) : parts[3];
        const std::vector<FieldRow> asSent = pairRows(sent);
        fuzz::require(asSent.size() == form->rows.size(), "a captured form has other rows than were sent");
        for (size_t i = 0; i < asSent.size() && i < form->rows.size(); ++i) {
            const FieldRow& row = form->rows[i];
            fuzz::require(row.serverValue == asSent[i].serverValue, "a captured name changed");
            fuzz::require(row.programValue == asSent[i].programValue ||
                              row.programValue == placeholderOf(asSent[i].programValue),
                          "a captured value changed into no placeholder");
        }
    } catch (const Error&) {
        fuzz::require(std::max(parts[2].size(), parts[3].size()) > kPageLimit, "a small form is refused");
    }
    return 0;
}
