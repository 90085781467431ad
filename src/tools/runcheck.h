#pragma once
#include "data/profile.h"

#include <string>
#include <vector>

namespace lodestar {

// One row of the run check table.
struct CheckRow {
    std::string name;  // "URL", "Key Word 7", ... ; empty in the separator row
    std::string value; // the profile's value, or "--Fill In--" for an empty required field
    bool missing = false;
};

inline constexpr const char* kFillIn = "--Fill In--";

// The rows the run check window lists for a profile, in order; a required field counts as empty
// only when its text is exactly empty.
std::vector<CheckRow> runCheckRows(const Profile& profile);

// The rows the single-site check window lists for a test submission to one site: the same, with the
// category box's text after the URL title, and no field tested for emptiness.
std::vector<CheckRow> siteCheckRows(const Profile& profile, const std::string& category);

// Phone or fax as the check windows show it: "1-555-123-4567 89" (separators stay for empty parts).
std::string formattedNumber(const Profile& profile, ProfileField countryCode);

} // namespace lodestar
