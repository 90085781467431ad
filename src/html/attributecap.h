#pragma once
// A bound on the attributes of one start tag. libxml2's HTML parser compares each attribute of a tag
// with every one before it (to drop repeats), so its time grows with the square of one tag's attribute
// count: a tag of 100,000 attributes took 17 s and a 5 MB page of one tag about ten minutes. No form a
// person fills in needs more than a handful per tag, so the scanner reads at most kAttributesPerTag of
// each, the first as the page writes them; the rest of such a tag is left out before the parser sees it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lodestar {

inline constexpr size_t kAttributesPerTag = 100;

// The page with every start tag that has more than `cap` attributes cut after its `cap`th (what
// follows up to the tag's ">" or "/>" left out), or nothing when no tag has more. Tags, comments,
// script and style contents are found where libxml2's HTML parser finds them, attribute values quoted
// or not; where the two could disagree (a comment closed otherwise than by "-->"), this reads more as
// a comment and cuts less.
std::optional<std::string> capTagAttributes(std::string_view html, size_t cap = kAttributesPerTag);

} // namespace lodestar
