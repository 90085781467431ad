#pragma once
#include "core/lines.h"

#include <string>

namespace lodestar::bench {

// A plain engine database of `engines` engines laid out as the Engine Builder writes them, with
// blocks of realistic size (about 1 KB each): 5,000 engines give about 5 MB.
Lines generatedDatabase(int engines);
std::string engineName(int i);

} // namespace lodestar::bench
