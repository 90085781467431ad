#pragma once
// The Engine Builder learning an engine from its submit page without sending anything: the form's
// fields with proposals, what today's forms need (a fresh token, a login, a character set) and the
// category field's values.
#include "engineeditor.h"
#include "formharvest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// One field of a learned form as the grid shows it.
struct LearnedField {
    FieldRow row;          // server value: the name as the form sends it (encoded); program value: the
                           // page's own value (encoded) or, for a proposal, the placeholder
    bool proposed = false; // the program value is a proposal the person has not accepted yet
};

// A login form seen where the submit page led.
struct LearnedLogin {
    std::string pageUrl;  // the login page
    std::string dataLine; // its fields, the user and password fields as "$USER$" and "$PASS$"
};

struct LearnedForm {
    std::string method;    // "POST" or "GET"
    std::string submitCgi; // the form's action read against the page
    std::vector<LearnedField> fields;
    bool fresh = false; // a hidden value changes between two loads or is named as a token: "$FRESH$"
    std::optional<LearnedLogin> login; // the submit page is, or led to, a login form: "$LOGIN$"
    std::string charset;               // the page's declared character set when it is not UTF-8: "$CHARSET$"
    // The select or radio group that holds categories (its name as the form sends it, as its row's
    // server value), and its options as value and text pairs with character references decoded (see
    // categoryPairs in formharvest.h); empty when the form has none.
    std::string categoryField;
    Lines categoryPairs;
};

// The forms of a page, for a person to pick one: their indexes ordered with the one with most fields
// first.
std::vector<size_t> formsByFieldCount(std::string_view page);

// Reads form `formIndex` of `page` (fetched from `pageUrl`; the one with most fields when nullopt)
// and compares it with `secondLoad`, the same page loaded again (empty when there is none).
// `contentType` is the Content-Type the server sent with the page, if known: its charset counts before
// the one the page names. A form with a password field and at most one other field typed into is a
// login form: the page is, or led to, a login page. Its data line goes into `login`, and the form
// learned is another one on the page (beside a login form, one that asks for at least two things), or
// none: `method` and `fields` are then empty. Throws Error when the page has no form, or has no form
// `formIndex`.
LearnedForm learnForm(std::string_view page, const std::string& pageUrl, std::string_view secondLoad,
                      std::optional<size_t> formIndex = std::nullopt, std::string_view contentType = {});

// The section that category pairs (value, text, value, text, ...) go under: "$CATF1$" when every value
// equals its text, else "$CATF2$".
std::string categoryMarker(const Lines& pairs);

// Puts a learned form into the editor as Add Site would store it: method, action, rows (proposals
// taken; left as they are when no form was learned), "$FRESH$", "$LOGIN$" and "$CHARSET$" in its
// session lines (each set or taken out, the other session lines kept), the category pairs as its
// harvest and values under categoryMarker (the values alone for "$CATF1$"), the category field as the
// attribute name, and its row set to the marker.
void applyLearnedForm(const LearnedForm& form, EngineEditor& editor);

} // namespace lodestar
