#pragma once
#include "core/lines.h"

#include <string>

namespace lodestar::bench {

// A plain engine database of `engines` engines laid out as the Engine Builder writes them, with
// blocks of realistic size (about 1 KB each): 5,000 engines give about 5 MB. Every tenth engine has
// a category list of its own; even engines use GET, odd ones POST, or all GET with `getOnly`. With
// `actionBase` the engines send to actionBase + "/e<i>".
Lines generatedDatabase(int engines, const std::string& actionBase = {}, bool getOnly = false);
std::string engineName(int i);

} // namespace lodestar::bench
