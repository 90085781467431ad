#pragma once
#include <string>
#include <string_view>
#include <variant>

namespace lodestar {

// A form read afresh from its page and applied to the data line that fills it.
struct FreshForm {
    std::string dataLine; // the line with the form's current hidden values in its literal pairs
    std::string action;   // where the form is sent now
};

// Finds, in the page fetched from `pageUrl`, the form that `dataLine` fills: the one whose action is
// `action` (both read against the page), else the one holding most of the line's field names; for a
// login page (`login`), a form with a password field comes first. Every hidden field of that form
// gives its current value to the same-named pair of the line when that pair is named in
// `literalNames` (names joined by "&"): a placeholder's value is never replaced. The reason when the
// page holds no such form.
std::variant<FreshForm, std::string> refreshForm(std::string_view page, const std::string& pageUrl,
                                                 const std::string& dataLine, std::string_view literalNames,
                                                 const std::string& action, bool login);

} // namespace lodestar
