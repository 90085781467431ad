// The HTML reader a run uses on the pages it fetches: the forms of a page, the mark of a login page and
// the page's text.
#include "core/error.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "html/pageforms.h"

#include <algorithm>

using namespace lodestar;

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isLowerCase(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

LODESTAR_FUZZ_TARGET(page_forms) {
    const std::string_view page = fuzz::asText(data, size);
    try {
        const PageForms forms = readForms(page);
        const bool login = hasPasswordField(page);
        fuzz::require(isLowerCase(forms.charset), "a charset not in lower case");
        for (const auto& form : forms.forms) {
            fuzz::require(!form.method.empty() && isLowerCase(form.method), "a method empty or not in lower case");
            for (const auto& field : form.fields) {
                fuzz::require(!field.type.empty() && isLowerCase(field.type), "a type empty or not in lower case");
                fuzz::require(!field.checked || field.type == "checkbox" || field.type == "radio",
                              "a ticked field that is no check box or radio button");
                fuzz::require(field.label.size() <= kLabelLimit, "a label longer than its limit");
                fuzz::require(field.maxLength >= 0, "a negative maxlength");
                fuzz::require(field.options.empty() || field.type == "select",
                              "options of a field that is no select");
            }
            // Both read an ASCII page alike, so a form's password field is one of the page's.
            if (isAscii(page)) fuzz::require(!form.hasPassword() || login, "a form's password field was missed");
        }

        const std::string text = pageText(page);
        fuzz::require(text.find("  ") == std::string::npos, "two spaces in a row in the text");
        fuzz::require(text.empty() || (text.front() != ' ' && text.back() != ' '), "the text is not trimmed");
        fuzz::require(text.find_first_of("\t\n\r\f") == std::string::npos, "white space other than a space");
    } catch (const Error&) {
        fuzz::require(page.size() > kPageLimit, "a page within the limit is refused");
    }
    return 0;
}
