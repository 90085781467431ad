#pragma once
#include "core/lines.h"

namespace lodestar {

// The engine list and the site list show their names alphabetically, ignoring ASCII letter case;
// names equal but for case keep a fixed byte-wise order so the display never depends on the input order.
Lines sortedIgnoringCase(Lines names);

// The site category choices of a fresh start: each site (in displayed order) then "0", its first category.
Lines freshSiteChoices(const Lines& sites);

} // namespace lodestar
