#pragma once
#include "data/enginedb.h"

namespace lodestar::fuzz {

// Asks a loaded engine database everything the program asks of it (names, sites, version, every
// engine's block and the rule lines in it) and checks that its index answers as a linear marker
// search over its lines does, and finds each block where core/blockwalk.h's reading of its lines does.
void walkDatabase(const EngineDatabase& db);

} // namespace lodestar::fuzz
