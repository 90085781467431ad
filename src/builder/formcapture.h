#pragma once
#include "engineeditor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// A form the Engine Builder's browser is about to send, as the editor takes it.
struct CapturedForm {
    std::string method;         // "POST" or "GET"
    std::string submitCgi;      // where the form goes
    std::vector<FieldRow> rows; // one per field, names and values exactly as sent, but for a value that
                                // decodes to a placeholder: that placeholder (fieldproposals.h placeholderOf)
};

// A navigation of the browser as a form: one with a request body is a POST to `url`; else one whose
// address holds "?" is a GET of the address before it, its fields in the query after it; any other is
// no form (nullopt). Throws Error for fields of more than kPageLimit bytes, which no grid would show.
std::optional<CapturedForm> captureForm(std::string_view url, std::string_view body);

} // namespace lodestar
