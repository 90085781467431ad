#pragma once
// What the Engine Builder proposes to fill each field of a form with, read from what the page says of
// the field: its name, its label, its type, its size. One table of evidence, so the window, the
// command line and the tests agree.
#include <string>
#include <string_view>

namespace lodestar {

// What the page says of one field.
struct FieldEvidence {
    std::string name;  // as the page writes it (decoded)
    std::string label; // its <label>'s text, else the text just before it; may be empty
    std::string type;  // lower case: "text", "email", "url", "textarea", "select", "hidden", "password", ...
    std::string value; // its current value
    int maxLength = 0; // its maxlength; 0 when it has none
    bool hiddenByStyle = false; // hidden from people by its style (display:none, visibility:hidden, ...)
};

// A field a person types into: "text", "email", "url", "tel", "search", "number", "textarea", or an
// input whose type is empty.
bool isTextField(std::string_view type);

// A field a person must leave empty (a honeypot): named or labelled so ("honeypot", "hp",
// "leave this empty", ...) or hidden from people by its style. Such a field is never filled.
bool isHoneypot(const FieldEvidence& field);

// The placeholder proposed for a field ("$URL$", "$EMAIL$", "$DESCCW-250-40$", ...), empty when the
// builder proposes nothing: hidden fields keep their values, honeypots stay empty, buttons and fields
// it cannot tell are left to the person. A limited text takes as characters the field's maxlength,
// else the number its label gives ("max. 300 characters"), else 1000, and as words the number its
// label gives, else a fifth of the characters. A select or radio group whose name or label says
// category is "$CATF2$" (which of the two sections fits depends on its options: formlearning.h).
std::string proposedPlaceholder(const FieldEvidence& field);

// A captured value that decodes to a placeholder (a person typed "$URL$" into the page, and the
// browser sent "%24URL%24"): that placeholder; else empty. A limited-text one comes back without its
// limits ("$DESCCW$"), so the window asks for them as when it is picked.
std::string placeholderOf(std::string_view capturedValue);

} // namespace lodestar
