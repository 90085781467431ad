#include "formlearning.h"

#include "blockmapping.h"
#include "core/error.h"
#include "core/text.h"
#include "fieldproposals.h"
#include "html/pagescan.h"
#include "limitmarkers.h"
#include "net/urlparts.h"
#include "sessionlines.h"
#include "submit/engineblock.h"
#include "submit/requestbuilder.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lodestar {

namespace {

FieldEvidence evidenceOf(const FormField& field) {
    FieldEvidence evidence{field.name, field.label, field.type, field.value, field.maxLength, field.hiddenByStyle};
    return evidence;
}

size_t namedFields(const PageForm& form) {
    return static_cast<size_t>(
        std::count_if(form.fields.begin(), form.fields.end(), [](const FormField& f) { return !f.name.empty(); }));
}

// How many fields of the form a person types into or chooses from.
size_t filledByPeople(const PageForm& form) {
    return static_cast<size_t>(std::count_if(form.fields.begin(), form.fields.end(), [](const FormField& f) {
        return !f.name.empty() && (isTextField(f.type) || f.type == "select" || f.type == "radio");
    }));
}

// A login form asks for a password and at most one more thing typed (the user name). A form that asks
// for a password among many other things is a sign-up or submission form, whose password is $PASS$.
bool isLoginForm(const PageForm& form) {
    if (!form.hasPassword()) return false;
    size_t typed = 0;
    for (const auto& f : form.fields)
        if (!f.name.empty() && f.type != "password" && isTextField(f.type) && !isHoneypot(evidenceOf(f))) ++typed;
    return typed <= 1;
}

// The indexes of the forms, most named fields first, page order among equals.
std::vector<size_t> byFieldCount(const PageForms& page) {
    std::vector<size_t> order(page.forms.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return namedFields(page.forms[a]) > namedFields(page.forms[b]); });
    return order;
}

// The form a person submits on the page: the one asked for, else the one with most fields that is no
// login form. Beside a login form, a form of one field (a search box) is none.
std::optional<size_t> submitForm(const PageForms& page, std::optional<size_t> asked, bool hasLogin) {
    if (asked) {
        if (*asked >= page.forms.size())
            throw Error("The page has " + std::to_string(page.forms.size()) + " form" +
                        (page.forms.size() == 1 ? "" : "s") + ", no form " + std::to_string(*asked + 1) + ".");
        if (isLoginForm(page.forms[*asked])) return std::nullopt;
        return asked;
    }
    for (const size_t i : byFieldCount(page)) {
        const PageForm& form = page.forms[i];
        if (isLoginForm(form) || (hasLogin && filledByPeople(form) < 2)) continue;
        return i;
    }
    return std::nullopt;
}

std::string methodOf(const PageForm& form) {
    return form.method == "post" ? "POST" : "GET";
}

// The form's action read against the page, without its fragment; a GET form's query is replaced by its
// fields, so it goes too. An action that cannot be read against the page stays as written.
std::string submitCgiOf(const PageForm& form, const std::string& pageUrl) {
    std::string action = resolveUrl(pageUrl, form.action).value_or(form.action);
    action = action.substr(0, action.find('#'));
    if (form.method != "post") action = action.substr(0, action.find('?'));
    return action;
}

// A token a form carries for one visit, by its name.
bool namedAsToken(std::string_view name) {
    static constexpr std::string_view kTokenWords[] = {"csrf",         "xsrf",    "token",    "nonce",
                                                       "authenticity", "formkey", "form_key", "sesskey"};
    const std::string lower = toLowerAscii(name);
    return std::any_of(std::begin(kTokenWords), std::end(kTokenWords),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// The form in the second load that stands for `form`: the one at the same place when it goes to the
// same address, else the first that does.
const PageForm* sameForm(const PageForms& again, size_t index, const PageForm& form) {
    if (index < again.forms.size() && again.forms[index].action == form.action) return &again.forms[index];
    for (const auto& other : again.forms)
        if (other.action == form.action) return &other;
    return nullptr;
}

bool asksFresh(const PageForm& form, const PageForm* again) {
    std::unordered_map<std::string_view, std::string_view> secondValues; // the first field of each name
    if (again)
        for (const auto& field : again->fields)
            secondValues.emplace(field.name, field.value);
    for (const auto& field : form.fields) {
        if (field.type != "hidden" || field.name.empty()) continue;
        if (namedAsToken(field.name)) return true;
        const auto second = secondValues.find(field.name);
        if (second != secondValues.end() && second->second != field.value) return true;
    }
    return false;
}

// The row of one field as the grid shows it, or nullopt for a field a browser never sends (an unnamed
// one, a reset or plain button, an image button).
std::optional<LearnedField> fieldRow(const FormField& field) {
    if (field.name.empty() || field.type == "reset" || field.type == "button" || field.type == "image")
        return std::nullopt;
    LearnedField learned{{browserEncode(field.name), {}}, false};
    const auto page = [&] { learned.row.programValue = browserEncode(field.value); };
    if (field.type == "hidden" || field.type == "submit" || field.type == "select") {
        page();
    } else if (field.type == "checkbox" || field.type == "radio") {
        // Sent only when ticked: one left unticked is for the person to decide.
        if (field.checked) page();
    } else if (isHoneypot(evidenceOf(field))) {
        // Never filled: not even with what the page holds.
    } else if (const std::string typed = placeholderOf(field.value);
               !typed.empty() && !isLimitPlaceholder(typed)) {
        learned.row.programValue = typed;
    } else if (const std::string proposal = proposedPlaceholder(evidenceOf(field)); !proposal.empty()) {
        learned.row.programValue = proposal;
        learned.proposed = true;
    } else if (!typed.empty()) {
        learned.row.programValue = typed; // a limited text without its limits: the person gives them
        learned.proposed = true;
    } else if (field.type != "file") {
        page();
    }
    return learned;
}

// A row of a form and the field it stands for.
struct FormRow {
    LearnedField learned;
    const FormField* field = nullptr;
};

// The rows of a form: one per field a browser sends, a radio group as one row (its ticked button's
// value), and of the submit buttons only the first, which a browser sends when Enter is pressed.
std::vector<FormRow> formRows(const PageForm& form) {
    std::vector<FormRow> rows;
    std::unordered_map<std::string, size_t> radioGroups; // a group's name and its row
    bool submitSeen = false;
    for (const auto& field : form.fields) {
        std::optional<LearnedField> row = fieldRow(field);
        if (!row) continue;
        if (field.type == "submit" && std::exchange(submitSeen, true)) continue;
        if (field.type == "radio") {
            const auto [group, added] = radioGroups.emplace(row->row.serverValue, rows.size());
            if (!added) {
                if (field.checked) rows[group->second].learned.row.programValue = row->row.programValue;
                continue;
            }
        }
        rows.push_back({std::move(*row), &field});
    }
    return rows;
}

// A login form's data line: its user field as "$USER$" (or "$EMAIL$" when it asks for the e-mail
// address), its password as "$PASS$", the rest as the page holds it.
std::string loginDataLine(const PageForm& form) {
    std::vector<FieldRow> rows;
    for (const auto& [learned, field] : formRows(form)) {
        FieldRow row = learned.row;
        if (field->type == "password") {
            row.programValue = "$PASS$";
        } else if (isTextField(field->type) && !isHoneypot(evidenceOf(*field))) {
            row.programValue = proposedPlaceholder(evidenceOf(*field)) == "$EMAIL$" ? "$EMAIL$" : "$USER$";
        }
        rows.push_back(row);
    }
    return dataLineFromRows(rows);
}

// The category field among the form's selects and radio groups: the first one whose name or label says
// so and that offers categories.
void learnCategories(const PageForm& form, LearnedForm& learned) {
    // A form has a category list or two (a category, a subcategory); a page of thousands of empty ones
    // is not read for each, which would take a time that grows with their square.
    constexpr size_t kCandidates = 16;
    std::unordered_set<std::string_view> tried;
    for (const auto& field : form.fields) {
        if ((field.type != "select" && field.type != "radio") || field.name.empty() || tried.count(field.name) ||
            proposedPlaceholder(evidenceOf(field)).empty())
            continue;
        tried.insert(field.name);
        if (tried.size() > kCandidates) return;
        Lines pairs = categoryPairs(form, field.name);
        if (pairs.empty()) continue;
        learned.categoryField = browserEncode(field.name);
        learned.categoryPairs = std::move(pairs);
        const std::string marker = categoryMarker(learned.categoryPairs);
        for (auto& row : learned.fields)
            if (row.row.serverValue == learned.categoryField) {
                row.row.programValue = marker;
                row.proposed = true;
            }
        return;
    }
}

} // namespace

std::string categoryMarker(const Lines& pairs) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] != pairs[i + 1]) return "$CATF2$";
    return "$CATF1$";
}

std::vector<size_t> formsByFieldCount(std::string_view page) {
    return byFieldCount(readForms(page));
}

LearnedForm learnForm(std::string_view page, const std::string& pageUrl, std::string_view secondLoad,
                      std::optional<size_t> formIndex, std::string_view contentType) {
    const PageForms forms = readForms(page);
    if (forms.forms.empty()) throw Error("The page has no form.");
    LearnedForm learned;
    // The character set the server names counts before the one the page names, as in a browser.
    std::string charset = contentTypeCharset(contentType);
    if (charset.empty()) charset = forms.charset;
    if (!referencesAsUtf8(charset) && charset != "us-ascii") learned.charset = charset;

    const auto login = std::find_if(forms.forms.begin(), forms.forms.end(), isLoginForm);
    if (login != forms.forms.end()) learned.login = LearnedLogin{pageUrl, loginDataLine(*login)};
    const std::optional<size_t> chosen = submitForm(forms, formIndex, learned.login.has_value());
    if (!chosen) return learned;
    const PageForm& form = forms.forms[*chosen];
    learned.method = methodOf(form);
    learned.submitCgi = submitCgiOf(form, pageUrl);
    for (auto& row : formRows(form))
        learned.fields.push_back(std::move(row.learned));
    const PageForms again = secondLoad.empty() ? PageForms{} : readForms(secondLoad);
    learned.fresh = asksFresh(form, secondLoad.empty() ? nullptr : sameForm(again, *chosen, form));
    learnCategories(form, learned);
    return learned;
}

void applyLearnedForm(const LearnedForm& form, EngineEditor& editor) {
    if (!form.method.empty()) {
        editor.method = form.method;
        editor.submitCgi = form.submitCgi;
        editor.rows.clear();
        for (const auto& field : form.fields)
            editor.rows.push_back(field.row);
        editor.rows.emplace_back(); // the grid's row for the next field
    }
    setSessionFlag(editor.sessionLines, kFreshMarker, form.fresh);
    setSessionSection(editor.sessionLines, kLoginMarker,
                      form.login ? Lines{form.login->pageUrl, form.login->dataLine} : Lines{});
    setSessionValue(editor.sessionLines, kCharsetMarker, form.charset);
    if (form.categoryField.empty()) return;
    const std::string marker = categoryMarker(form.categoryPairs);
    Lines values;
    for (size_t i = 0; i < form.categoryPairs.size(); i += marker == "$CATF1$" ? 2 : 1)
        values.push_back(form.categoryPairs[i]);
    editor.attributeName = form.categoryField;
    editor.harvest = values;
    editor.categoryValues = values;
    for (auto& row : editor.rows)
        if (row.serverValue == form.categoryField) row.programValue = marker;
}

} // namespace lodestar
