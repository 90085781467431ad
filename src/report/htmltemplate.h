#pragma once
#include "core/lines.h"

#include <string>
#include <vector>

namespace lodestar {

// Why a page template cannot place rows.
enum class TemplateFault {
    None,
    NoRowBlock,     // its first four row blocks are all missing or empty
    FirstBlockOpen, // its first row block has no "$ENDCOPY$" line, so the rows have no place
};

// A report page template with its first four row blocks taken out.
struct PageTemplate {
    Lines lines; // the page; lines[rowsAt] stands where the first block stood
    size_t rowsAt = 0;
    // The non-empty blocks among the first four, in order, each as its lines joined by CR LF.
    // Passing over empty blocks in the turn 1, 2, 3, 4, 1, ... is cycling through this list.
    std::vector<std::string> rowBlocks;
    TemplateFault fault = TemplateFault::None;
};

// A row block runs from a line containing "$STARTCOPY$" to the next line containing "$ENDCOPY$"
// (or the end of the template); both marker lines go whole. Later blocks stay in the page as text.
PageTemplate takeRowBlocks(const Lines& templateLines);

// The template of the pages after the first: every "_1.htm" of the path becomes "_2.htm", so a
// path without it serves every page.
std::string secondPageTemplatePath(std::string firstPagePath);

} // namespace lodestar
