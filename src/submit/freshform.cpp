/*
 * Reads a form afresh from a fetched page so that a stored data line can be sent with the page's
 * current hidden values and action. refreshForm parses the page, picks the form with chosenForm,
 * and copies the values of hidden fields into the pairs named as literal. It then resolves the
 * form's own action against the page URL. Every failure is returned as the string alternative,
 * including a parse Error that it catches.
 */
#include "freshform.h"

#include "core/error.h"
#include "formpairs.h"
#include "html/pageforms.h"
#include "net/urlparts.h"
#include "requestbuilder.h"

#include <algorithm>
#include <set>

namespace lodestar {

namespace {

// How many of the line's field names the form holds.
size_t namesHeld(const PageForm& form, const std::vector<FormPair>& pairs) {
    // Names are decoded before the lookup because the line keeps them form-encoded.
    size_t count = 0;
    for (const auto& pair : pairs)
        count += form.field(formDecode(pair.name)) != nullptr;
    return count;
}

const PageForm* chosenForm(const PageForms& page, const std::string& pageUrl, const std::vector<FormPair>& pairs,
                           const std::string& action, bool login) {
    // An explicit action wins, compared after both addresses are resolved against the page, so
    // that relative and absolute forms of one address match; when no form matches, the choice by
    // counting follows.
    if (!action.empty())
        if (const auto wanted = resolveUrl(pageUrl, action))
            for (const auto& form : page.forms)
                if (resolveUrl(pageUrl, form.action) == wanted) return &form;
    const PageForm* best = nullptr;
    size_t bestCount = 0;
    bool bestPassword = false;
    for (const auto& form : page.forms) {
        const size_t count = namesHeld(form, pairs);
        const bool password = login && form.hasPassword();
        // A form holding none of the line's names is skipped, unless it is a password form on a
        // login page.
        if (count == 0 && !password) continue;
        // A password form outranks one without, and between equals more names win, with ties
        // keeping the earlier form: for counts 2 and 3 without passwords, the second is chosen.
        if (!best || (password && !bestPassword) || (password == bestPassword && count > bestCount)) {
            best = &form;
            bestCount = count;
            bestPassword = password;
        }
    }
    return best;
}

} // namespace

std::variant<FreshForm, std::string> refreshForm(std::string_view page, const std::string& pageUrl,
                                                 const std::string& dataLine, std::string_view literalNames,
                                                 const std::string& action, bool login) {
    PageForms forms;
    try {
        forms = readForms(page);
    } catch (const Error& e) {
        return std::string(e.what());
    }
    std::vector<FormPair> pairs = splitPairs(dataLine);
    const PageForm* form = chosenForm(forms, pageUrl, pairs, action, login);
    if (!form)
        return std::string(login ? "the login page has no login form" : "the submit page has no form for it");

    std::set<std::string, std::less<>> literal;
    for (const auto& pair : splitPairs(literalNames))
        literal.insert(pair.name);
    for (auto& pair : pairs) {
        // The literal set holds names as written, so it is compared with the pair's encoded name.
        if (!literal.contains(pair.name)) continue;
        const FormField* field = form->field(formDecode(pair.name));
        // Only a hidden field supplies a value; when the field is missing or not hidden, the pair
        // keeps the line's value.
        if (!field || field->type != "hidden") continue;
        // The value is encoded again because the line holds encoded text.
        pair.value = formEncode(field->value);
    }
    const auto target = resolveUrl(pageUrl, form->action);
    // This is the chosen form's action, not the `action` argument that may have selected it.
    if (!target) return "the form's action \"" + form->action + "\" is no web address";
    return FreshForm{joinPairs(pairs), *target};
}

} // namespace lodestar
