/*
 * Turns a project's profile keys into the names and command-line options that scripts use, gives
 * each profile field its page label, and renders a whole ProjectState either as a JSON object or
 * as plain "name: value" text. fieldName is the base that the rest builds on: fieldOption is
 * derived from it, and both renderers key every profile field by fieldName(profileKey(field)), so
 * JSON keys, printed names and options stay in step. The two renderers walk the fields by index
 * from 0 up to kProfileFieldCount and then add the same extra entries. They differ only in the
 * leading "project" key, how an unchosen list entry shows (null against empty text), and how
 * multi-line texts are laid out.
 */
#include "projectfields.h"

#include <nlohmann/json.hpp>

namespace lodestar::cli {

namespace {

// Only ASCII 'A'–'Z' counts, whatever the locale, so bytes outside that range are never treated as
// capitals.
bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// Shifts 'A'–'Z' by the distance from 'A' to 'a'; every other char, digits included, passes
// through unchanged.
char lower(char c) {
    return isCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Puts "\n" between lines but not after the last: {"a", "b"} gives "a\nb", a single line comes
// back alone, and an empty list gives "".
std::string joined(const Lines& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text.append(i ? "\n" : "").append(lines[i]);
    return text;
}

// The default nlohmann::json is null, so an empty text becomes null rather than "".
nlohmann::json choice(const std::string& text) {
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

} // namespace

// The run counts the leading capitals, and only that many characters are lowered, so everything
// after the run keeps its letter case.
std::string fieldName(std::string_view key) {
    // A leading run of capitals is one word, but for its last capital when a small letter follows it.
    size_t run = 0;
    while (run < key.size() && isCapital(key[run]))
        ++run;
    // The run > 1 test keeps a single leading capital in place: in "Password" the run is 1 and
    // stays 1. The run < key.size() test guards the index, so an all-capital key such as "URL"
    // keeps its whole run and is lowered to "url".
    if (run > 1 && run < key.size() && key[run] >= 'a' && key[run] <= 'z') --run;
    std::string name(key);
    // The max with 1 always lowers the first character, even when the key starts with a small
    // letter or a digit. The size check makes an empty key come back empty.
    for (size_t i = 0; i < std::max<size_t>(run, 1) && i < name.size(); ++i)
        name[i] = lower(name[i]);
    return name;
}

// Works from fieldName's result, so only capitals after the lowered leading run get a hyphen:
// "CCode" → "cCode" → "--c-code", "FP1Code" → "fp1Code" → "--fp1-code". Digits get no hyphen.
std::string fieldOption(std::string_view key) {
    std::string option = "--";
    for (const char c : fieldName(key)) {
        if (isCapital(c)) option += '-';
        option += lower(c);
    }
    return option;
}

// The field's enum value is the index, so the labels must stand in ProfileField's order, and field
// must be below kProfileFieldCount.
std::string_view fieldLabel(ProfileField field) {
    static constexpr std::string_view labels[kProfileFieldCount] = {"URL Title",
                                                                    "URL",
                                                                    "User Name",
                                                                    "Password",
                                                                    "Keyword 1",
                                                                    "Keyword 2",
                                                                    "Keyword 3",
                                                                    "Keyword 4",
                                                                    "Keyword 5",
                                                                    "Keyword 6",
                                                                    "Keyword 7",
                                                                    "Keyword 8",
                                                                    "Keyword 9",
                                                                    "Keyword 10",
                                                                    "Keyword 11",
                                                                    "Keyword 12",
                                                                    "Company",
                                                                    "Title (job title)",
                                                                    "First Name",
                                                                    "Last Name",
                                                                    "E-Mail",
                                                                    "Street",
                                                                    "City",
                                                                    "State",
                                                                    "State Code",
                                                                    "Zip Code",
                                                                    "Phone: country code",
                                                                    "Phone: area code",
                                                                    "Phone: number part 1",
                                                                    "Phone: number part 2",
                                                                    "Phone: extension",
                                                                    "Fax: country code",
                                                                    "Fax: area code",
                                                                    "Fax: number part 1",
                                                                    "Fax: number part 2",
                                                                    "Fax: extension",
                                                                    "Feed URL"};
    return labels[static_cast<size_t>(field)];
}

// Each int from 0 to kProfileFieldCount - 1 is cast to a ProfileField, so the enum's values must
// run contiguously from 0 for every field to be covered.
nlohmann::json projectJson(const std::string& project, const ProjectState& state) {
    const Profile& p = state.profile;
    nlohmann::json doc{{"project", project}};
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        doc[fieldName(profileKey(field))] = p[field];
    }
    // Each of the three choices goes through choice(), so an empty text from languageText,
    // countryText or siteTypeText is stored as null.
    doc["lan"] = choice(languageText(p));
    doc["country"] = choice(countryText(p));
    doc["siteType"] = choice(siteTypeText(p));
    doc["adult"] = p.adult;
    // Multi-line texts are flattened with joined() into one string, whereas projectText prints
    // them one line per row.
    doc["description"] = joined(p.description);
    doc["notes"] = joined(state.notes);
    doc["log"] = joined(state.log);
    doc["checked"] = state.checkedEngines;
    doc["lastModified"] = state.lastModified;
    return doc;
}

// Builds the same entries as projectJson without "project". For example, adult false gives "adult:
// false\n", and notes {"a", "b"} give "notes:\n  a\n  b\n". An empty list leaves just its "name:"
// line, and an empty choice prints as "lan: " followed by nothing.
std::string projectText(const ProjectState& state) {
    const Profile& p = state.profile;
    std::string out;
    const auto line = [&](std::string_view name, std::string_view value) {
        out.append(name).append(": ").append(value).append("\n");
    };
    const auto list = [&](std::string_view name, const Lines& lines) {
        out.append(name).append(":\n");
        for (const auto& l : lines)
            out.append("  ").append(l).append("\n");
    };
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        line(fieldName(profileKey(field)), p[field]);
    }
    line("lan", languageText(p));
    line("country", countryText(p));
    line("siteType", siteTypeText(p));
    line("adult", p.adult ? "true" : "false");
    list("description", p.description);
    list("notes", state.notes);
    list("log", state.log);
    // The ticked engines are printed as a list, one engine per indented line.
    list("checked", state.checkedEngines);
    line("lastModified", state.lastModified);
    return out;
}

} // namespace lodestar::cli
