// The HTML reader a run uses on the pages it fetches: the forms of a page, the mark of a login page and
// the page's text; and the scanner under them, whose cut of a tag's attributes must cut nothing else.
#include "core/error.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "html/attributecap.h"
#include "html/pageforms.h"
#include "html/tagscanner.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace lodestar;

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isLowerCase(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// What the scanner reports; a start tag's attributes apart, so a shortened list can be told from others.
struct Scan : TagListener {
    std::vector<std::string> calls;
    std::vector<std::vector<TagAttribute>> attributes;
    void startTag(const std::string& name, const std::vector<TagAttribute>& list) override {
        calls.push_back("<" + name);
        attributes.push_back(list);
    }
    void endTag(const std::string& name) override { calls.push_back("</" + name); }
    void content(const std::string& text) override { calls.push_back(text); }
};

// The page cut to three attributes a tag must read as the page itself with each start tag's attributes
// shortened: the cut finds tags, comments, scripts and values where the parser does.
void checkAttributeCap(std::string_view page) {
    const auto cut = capTagAttributes(page, 3);
    if (!cut) return;
    Scan whole, shortened;
    scanTags(page, whole);
    scanTags(*cut, shortened);
    fuzz::require(whole.calls == shortened.calls, "cutting attributes changed more than attributes");
    for (size_t i = 0; i < whole.attributes.size(); ++i) {
        const auto& all = whole.attributes[i];
        const auto& kept = shortened.attributes[i];
        fuzz::require(kept.size() <= 3 && kept.size() <= all.size(), "a tag kept more attributes than it may");
        for (size_t k = 0; k < kept.size(); ++k)
            fuzz::require(kept[k].name == all[k].name && kept[k].value == all[k].value,
                          "a kept attribute is not the one the page wrote there");
    }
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

        if (page.size() <= kPageLimit) checkAttributeCap(page);

        const std::string text = pageText(page);
        fuzz::require(text.find("  ") == std::string::npos, "two spaces in a row in the text");
        fuzz::require(text.empty() || (text.front() != ' ' && text.back() != ' '), "the text is not trimmed");
        fuzz::require(text.find_first_of("\t\n\r\f") == std::string::npos, "white space other than a space");
    } catch (const Error&) {
        fuzz::require(page.size() > kPageLimit, "a page within the limit is refused");
    }
    return 0;
}
