#include "formcapture.h"

#include "blockmapping.h"
#include "core/error.h"
#include "fieldproposals.h"
#include "formharvest.h"

namespace lodestar {

std::optional<CapturedForm> captureForm(std::string_view url, std::string_view body) {
    CapturedForm form;
    std::string_view pairs;
    if (!body.empty()) {
        form.method = "POST";
        form.submitCgi = url;
        pairs = body;
    } else if (const size_t query = url.find('?'); query != std::string_view::npos) {
        form.method = "GET";
        form.submitCgi = url.substr(0, query);
        pairs = url.substr(query + 1);
    } else {
        return std::nullopt;
    }
    if (pairs.size() > kPageLimit)
        throw Error("The form sent holds more than " + std::to_string(kPageLimit) +
                    " bytes of fields; the grid was left as it was.");
    form.rows = pairRows(pairs);
    // What a person typed as a placeholder comes back as one, not as the browser encoded it.
    for (auto& row : form.rows)
        if (std::string placeholder = placeholderOf(row.programValue); !placeholder.empty())
            row.programValue = std::move(placeholder);
    return form;
}

} // namespace lodestar
