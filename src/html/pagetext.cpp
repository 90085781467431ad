#include "pageforms.h"
#include "pagescan.h"

#include <algorithm>
#include <array>

namespace lodestar {

namespace {

// Elements that run on within a line: a browser shows "a<b>b</b>" as "ab". Every other tag parts the
// text around it, as a block, a line break or a cell does.
bool runsOn(std::string_view tag) {
    static constexpr std::array<std::string_view, 30> kInline{
        "a",     "abbr", "acronym", "b",      "bdi", "bdo",   "big",  "cite", "code", "data",
        "dfn",   "em",   "font",    "i",      "kbd", "label", "mark", "q",    "s",    "samp",
        "small", "span", "strike",  "strong", "sub", "sup",   "time", "tt",   "u",    "var"};
    return std::find(kInline.begin(), kInline.end(), tag) != kInline.end();
}

// The text runs of the page with one space where white space or a parting tag stands; what a script
// or a style holds is no text.
class TextReader : public TagListener {
public:
    std::string text;
    const std::string& charset() const { return charset_; }

    void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) override {
        noteCharset(charset_, name, attributes);
        if (name == "script" || name == "style") ++hidden_;
        if (!runsOn(name)) space();
    }
    void endTag(const std::string& name) override {
        if ((name == "script" || name == "style") && hidden_ > 0) --hidden_;
        if (!runsOn(name)) space();
    }
    void content(const std::string& run) override {
        if (hidden_ > 0) return;
        for (char c : run) {
            if (c == ' ')
                space();
            else
                text += c;
        }
    }

private:
    std::string charset_;
    int hidden_ = 0;
    // One space between words, none at the start.
    void space() {
        if (!text.empty() && text.back() != ' ') text += ' ';
    }
};

} // namespace

std::string pageText(std::string_view page) {
    std::string text = scanPage<TextReader>(page, {.spaceAtEdges = true}).text;
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace lodestar
