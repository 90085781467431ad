// The Engine Builder's harvest of a submit page (the page text and the category field's name) and its
// capture of a form the browser sends (an address and a request body).
#include "builder/blockmapping.h"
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
    for (const auto section : {CategorySection::Catf1, CategorySection::Catf2}) {
        const FormHarvest harvest = harvestForm(parts[1], attribute, section);
        fuzz::require(harvest.prepared.find('&') == std::string::npos, "an \"&\" reaches the scanner");
        fuzz::require(harvest.prepared.find_first_of("\r\n") == std::string::npos,
                      "a line break reaches the scanner");
        // Every category copied is a line of the field list.
        for (const auto& line : harvest.categories)
            fuzz::require(std::find(harvest.fieldList.begin(), harvest.fieldList.end(), line) !=
                              harvest.fieldList.end(),
                          "a harvested category is no line of the field list");
        for (const auto& line : harvest.trace)
            fuzz::require(line.find('=') != std::string::npos, "a trace line without \"=\"");
    }

    try {
        const auto form = captureForm(parts[2], parts[3]);
        if (!form) return 0;
        fuzz::require(!form->rows.empty(), "a form without rows");
        // The grid writes back what was sent when every field has a name and a value.
        const bool whole = std::all_of(form->rows.begin(), form->rows.end(), [](const FieldRow& r) {
            return !r.serverValue.empty() && !r.programValue.empty();
        });
        const std::string_view sent = parts[3].empty() ? parts[2].substr(parts[2].find('?') + 1) : parts[3];
        if (whole) fuzz::require(dataLineFromRows(form->rows) == sent, "a captured form is stored as another");
    } catch (const Error&) {
        fuzz::require(std::max(parts[2].size(), parts[3].size()) > kPageLimit, "a small form is refused");
    }
    return 0;
}
