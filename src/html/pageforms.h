#pragma once
// The forms of a web page as a browser would send them, and the page's text as a person reads it:
// what a run needs to fetch a form afresh, log in, and tell what an engine's answer says.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The most of a page that is read: a larger one is refused, so no server can fill the memory.
inline constexpr size_t kPageLimit = size_t{5} << 20;

// The most of a field's label that is kept: a label names a field in a few words.
inline constexpr size_t kLabelLimit = 200;

// One option of a select.
struct FieldOption {
    std::string value; // what the browser sends for it: its value attribute, else its text
    std::string text;  // as shown, white space collapsed
    bool selected = false;
    bool disabled = false;
};

// One control of a form, as the page holds it now.
struct FormField {
    std::string name;     // as the page writes it, character references decoded
    std::string type;     // lower case: "text" (also for an input without a type), "hidden", "password",
                          // "checkbox", "radio", "submit", "image", "button", "file", "select", "textarea", …
    std::string value;    // the value a browser would send: an input's value attribute ("on" for a check
                          // box or radio button without one), a textarea's text, a select's selected
                          // (else first) option's value (else its text); texts with white space collapsed
    bool checked = false; // a check box or radio button that is ticked
    // What a person reads of the field: the text of its <label for=id> or of the <label> around it,
    // else, for a check box or radio button, the text right after it, for others the text before it
    // since the control before; at most kLabelLimit bytes.
    std::string label;
    std::string id;
    int maxLength = 0;                // its maxlength; 0 when it has none
    bool hiddenByStyle = false;       // hidden from people: display:none, visibility:hidden, far off the page,
                                      // hidden or aria-hidden, on the field or an element around it
    std::vector<FieldOption> options; // a select's options, in page order
};

struct PageForm {
    std::string action;            // as the page writes it, character references decoded; empty when it has none
    std::string method;            // lower case, "get" when the page names none
    std::vector<FormField> fields; // in page order
    bool hasPassword() const;
    // The first field of that name (exact), or null.
    const FormField* field(std::string_view name) const;
};

struct PageForms {
    std::vector<PageForm> forms; // in page order; controls outside any form are not listed here
    // The controls outside every form, for a reader of a part of a page (a select copied from it);
    // its action and method stay empty.
    PageForm outside;
    // The character set the page names in a meta tag (charset=, or http-equiv Content-Type), lower
    // case; empty when it names none, or names it with signs no character set's name has (a space, a
    // line break, a quote).
    std::string charset;
};

// The character set an HTTP Content-Type names ("text/html; charset=ISO-8859-1"), lower case; empty when
// it names none, or no character set's name.
std::string contentTypeCharset(std::string_view contentType);

// Values come back in the page's own bytes; a character reference becomes that character in the
// page's character set (UTF-8 when the page is UTF-8 or names none, else Latin-1 for code points below
// 256). A page whose bytes are not UTF-8 is taken for a Latin-1 one, whatever it names. Throws Error for
// a page larger than kPageLimit.
PageForms readForms(std::string_view page);

// Whether the page shows a password field (an input of type password, in a form or not): the mark
// of a login page. Cheap for the many pages that do not hold the word at all.
bool hasPasswordField(std::string_view page);

// The page's text as shown: tags removed (script and style with their content), character
// references decoded as readForms decodes them, white space runs collapsed to one space, trimmed.
std::string pageText(std::string_view page);

} // namespace lodestar
