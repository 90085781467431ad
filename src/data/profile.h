#pragma once
#include "core/catalogs.h"
#include "core/lines.h"

#include <array>
#include <string>
#include <string_view>

namespace lodestar {

// The single-line text fields of the profile, in the order of the project file.
enum class ProfileField {
    URLTitle,
    URL,
    User,
    Pass,
    Key1,
    Key2,
    Key3,
    Key4,
    Key5,
    Key6,
    Key7,
    Key8,
    Key9,
    KeyA0,
    KeyA1,
    KeyA2,
    Company,
    Title,
    First,
    Last,
    Email,
    Street,
    City,
    State,
    StateCo,
    Zip,
    CCode,
    ACode,
    P1Code,
    P2Code,
    ECode,
    FCCode,
    FACode,
    FP1Code,
    FP2Code,
    FECode,
};
inline constexpr int kProfileFieldCount = 36;
inline constexpr int kKeywordCount = 12;

// The project-file key of each field ("URLTitle", "URL", ..., "FECode").
std::string_view profileKey(ProfileField field);

// The site and contact data every engine's form is filled from.
struct Profile {
    std::array<std::string, kProfileFieldCount> text;
    int language = kEnglishLanguage;    // position in languages(), -1 for none
    int country = kUnitedStatesCountry; // position in countries(), -1 for none
    int siteType = 0;                   // 0 "Business", 1 "Personal", -1 none
    bool adult = false;                 // "Adult Material" chosen
    Lines description;

    std::string& operator[](ProfileField f) { return text[static_cast<size_t>(f)]; }
    const std::string& operator[](ProfileField f) const { return text[static_cast<size_t>(f)]; }
    // Keyword 1..12 as field.
    static ProfileField keyword(int index) {
        return static_cast<ProfileField>(static_cast<int>(ProfileField::Key1) + index);
    }
};

inline constexpr std::array<const char*, 2> kSiteTypes{"Business", "Personal"};

} // namespace lodestar
