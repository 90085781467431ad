#pragma once
#include "data/profile.h"

#include <functional>
#include <string>
#include <string_view>

namespace lodestar {

// The first `limit` characters of `text` (all of it when shorter; none for a negative limit).
std::string cutText(std::string_view text, long limit);

// How a profile value goes into the text being filled: for a data line converted to the form's
// character set and form-encoded. What it gives never holds "$".
using ValueEncoder = std::function<std::string(std::string_view)>;

// Replaces every "$DESCCW-c-w$", "$KEYUCW-c-w$", "$KEYF1CW-c-w$" and "$KEYF2CW-c-w$" in the data
// line by the description or the joined keywords cut to c characters and w words, then encoded.
// Returns why a placeholder cannot be read (missing "-" or "$", limits that are not numbers), else empty.
std::string fillLimitedTexts(std::string& data, const Profile& profile, const ValueEncoder& encode);

// The description as the builder submits it: every line followed by CR LF.
std::string descriptionText(const Lines& description);

} // namespace lodestar
