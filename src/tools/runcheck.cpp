/*
 * Turns a Profile into the rows of the two check windows. profileRows lists the fields in one
 * fixed order, with site type, language and country turned into text and phone and fax built by
 * formattedNumber. runCheckRows flags empty required fields. siteCheckRows flags nothing and adds
 * a Category row instead.
 */
#include "runcheck.h"

namespace lodestar {

// Reads the five ProfileField values that follow one another from countryCode on, so the enum must
// keep a number's five parts adjacent and in order. All five parts empty give "--- ".
std::string formattedNumber(const Profile& p, ProfileField countryCode) {
    const auto part = [&](int i) -> const std::string& {
        return p[static_cast<ProfileField>(static_cast<int>(countryCode) + i)];
    };
    return part(0) + "-" + part(1) + "-" + part(2) + "-" + part(3) + " " + part(4);
}

namespace {

// The profile as both check windows list it; `checked`: empty required fields are marked missing.
std::vector<CheckRow> profileRows(const Profile& p, bool checked) {
    using F = ProfileField;
    std::vector<CheckRow> rows;
    // A flagged row shows kFillIn in place of its empty value. With checked false, every value
    // passes through as it is, empty or not.
    const auto add = [&](std::string name, std::string value, bool required) {
        const bool missing = checked && required && value.empty();
        rows.push_back({std::move(name), missing ? kFillIn : std::move(value), missing});
    };
    add("URL", p[F::URL], true);
    add("URL Title", p[F::URLTitle], true);
    add("Site Type", siteTypeText(p), true);
    add("User Name", p[F::User], true);
    add("Password", p[F::Pass], true);
    add("Language", languageText(p), false);
    for (int k = 0; k < kKeywordCount; ++k)
        add("Key Word " + std::to_string(k + 1), p[Profile::keyword(k)], true);
    // The separator row has an empty name and value and is never required, so it is never flagged.
    add("", "", false);
    add("Company", p[F::Company], false);
    add("Title", p[F::Title], false);
    add("First Name", p[F::First], true);
    add("Last Name", p[F::Last], true);
    add("Email", p[F::Email], true);
    add("Street", p[F::Street], true);
    add("City", p[F::City], true);
    add("State", p[F::State], false);
    add("State Code", p[F::StateCo], false);
    add("Zip", p[F::Zip], false);
    add("Country", countryText(p), false);
    // Phone and Fax are not required, so they are never flagged; their formatted text always holds
    // the separators anyway.
    add("Phone", formattedNumber(p, F::CCode), false);
    add("Fax", formattedNumber(p, F::FCCode), false);
    return rows;
}

} // namespace

std::vector<CheckRow> runCheckRows(const Profile& p) {
    return profileRows(p, true);
}

std::vector<CheckRow> siteCheckRows(const Profile& p, const std::string& category) {
    std::vector<CheckRow> rows = profileRows(p, false);
    // Index 2 puts Category right after URL and URL Title, so every later row moves down by one;
    // profileRows always returns far more than two rows.
    rows.insert(rows.begin() + 2, CheckRow{"Category", category, false});
    return rows;
}

} // namespace lodestar
