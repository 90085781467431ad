#pragma once
#include "positionindex.h"
#include "text.h"

namespace lodestar {

// Positions in a list of names, found by a name ignoring letter case (the engine database's markers,
// the report table's rows, PairList).
using FoldedIndex = PositionIndex<FoldedHash, FoldedEqual>;

} // namespace lodestar
