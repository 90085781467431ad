/*
 * Maps each ProfileField to its project-file key by indexing a table in enum order.
 */
#include "profile.h"

namespace lodestar {

std::string_view profileKey(ProfileField field) {
    static constexpr std::array<std::string_view, kProfileFieldCount> keys{
        "URLTitle", "URL",    "User",   "Pass",   "Key1",   "Key2",   "Key3",    "Key4",    "Key5",
        "Key6",     "Key7",   "Key8",   "Key9",   "KeyA0",  "KeyA1",  "KeyA2",   "Company", "Title",
        "First",    "Last",   "Email",  "Street", "City",   "State",  "StateCo", "Zip",     "CCode",
        "ACode",    "P1Code", "P2Code", "ECode",  "FCCode", "FACode", "FP1Code", "FP2Code", "FECode"};
    // The enum's value is the table index, so the table must follow the enum's order.
    return keys[static_cast<size_t>(field)];
}

} // namespace lodestar
