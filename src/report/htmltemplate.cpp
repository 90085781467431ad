#include "htmltemplate.h"

#include "core/text.h"

namespace lodestar {

namespace {

constexpr int kRowBlockCount = 4;

bool contains(const std::string& line, std::string_view marker) {
    return line.find(marker) != std::string::npos;
}

} // namespace

PageTemplate takeRowBlocks(const Lines& in) {
    PageTemplate out;
    int taken = 0;
    for (size_t i = 0; i < in.size();) {
        if (taken == kRowBlockCount || !contains(in[i], "$STARTCOPY$")) {
            out.lines.push_back(in[i++]);
            continue;
        }
        size_t end = i + 1;
        while (end < in.size() && !contains(in[end], "$ENDCOPY$"))
            ++end;
        if (taken++ == 0) {
            if (end == in.size()) {
                out.fault = TemplateFault::FirstBlockOpen;
                return out;
            }
            out.rowsAt = out.lines.size();
            out.lines.emplace_back();
        }
        if (end > i + 1) {
            // Filled as one text, so a placeholder is found wherever it stands in the block.
            std::string block = joinLines(Lines(in.begin() + i + 1, in.begin() + end));
            block.resize(block.size() - 2); // the page adds the break after the row's last line
            out.rowBlocks.push_back(std::move(block));
        }
        i = end + 1;
    }
    if (out.rowBlocks.empty()) out.fault = TemplateFault::NoRowBlock;
    return out;
}

std::string secondPageTemplatePath(std::string firstPagePath) {
    replaceAll(firstPagePath, "_1.htm", "_2.htm");
    return firstPagePath;
}

} // namespace lodestar
