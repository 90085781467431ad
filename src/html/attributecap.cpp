#include "attributecap.h"

#include "core/text.h"

namespace lodestar {

namespace {

// The parser's own character classes: its blanks leave out the form feed, and it reads a name of at
// most 100 characters, the rest of a longer one being read as what follows.
constexpr size_t kNameChunk = 100;

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool nameStart(char c) {
    return letter(c) || c == '_' || c == ':' || c == '.';
}
bool nameChar(char c) {
    return nameStart(c) || (c >= '0' && c <= '9') || c == '-';
}

class Capper {
public:
    Capper(std::string_view html, size_t cap)
        : html_(html)
        , cap_(cap) {}

    std::optional<std::string> run() {
        while (at_ < html_.size()) {
            const size_t lt = html_.find('<', at_);
            if (lt == std::string_view::npos) break;
            at_ = lt;
            if (startsWith("<!--")) {
                const size_t end = html_.find("-->", at_ + 4);
                at_ = end == std::string_view::npos ? html_.size() : end + 3;
            } else if (startsWith("</") || startsWith("<?") || startsWithDoctype()) {
                // An end tag, a processing instruction, a doctype: up to the next ">". An end tag without a
                // name, or a "<?" before a sign that starts no name, is text to the parser, and what follows
                // is read on. (A byte beyond ASCII may start a name: read as one, the cut cuts less.)
                const char next = at(at_ + 2);
                if ((startsWith("</") && !letter(next)) ||
                    (startsWith("<?") && static_cast<unsigned char>(next) < 0x80 && !letter(next) && next != '_' &&
                     next != ':')) {
                    at_ += 2;
                    continue;
                }
                const size_t gt = html_.find('>', at_);
                at_ = gt == std::string_view::npos ? html_.size() : gt + 1;
            } else if (letterAt(at_ + 1)) {
                startTag();
            } else {
                ++at_;
            }
        }
        if (!cut_) return std::nullopt;
        out_.append(html_.substr(copied_));
        return std::move(out_);
    }

private:
    char at(size_t i) const { return i < html_.size() ? html_[i] : '\0'; }
    bool letterAt(size_t i) const { return letter(at(i)); }
    bool startsWith(std::string_view text) const { return html_.substr(at_).starts_with(text); }
    bool startsWithDoctype() const {
        return at(at_ + 1) == '!' && equalsIgnoreCase(html_.substr(at_ + 2, 7), "DOCTYPE");
    }
    // Whether the tag goes on at `i`: not at its ">", its "/>", a NUL or the page's end.
    bool inTag(size_t i) const {
        const char c = at(i);
        return c != '\0' && c != '>' && !(c == '/' && at(i + 1) == '>');
    }
    void skipBlanks() {
        while (blank(at(at_)))
            ++at_;
    }
    size_t nameEnd(size_t from) const {
        size_t end = from;
        while (end - from < kNameChunk && nameChar(at(end)))
            ++end;
        return end;
    }

    void startTag() {
        const size_t nameFrom = at_ + 1;
        at_ = nameEnd(nameFrom);
        const std::string_view name = html_.substr(nameFrom, at_ - nameFrom);
        size_t count = 0, keepTo = 0;
        skipBlanks();
        while (inTag(at_)) {
            if (nameStart(at(at_))) {
                at_ = nameEnd(at_);
                skipBlanks();
                if (at(at_) == '=') {
                    ++at_;
                    skipBlanks();
                    value();
                }
                if (++count == cap_) keepTo = at_;
            } else {
                // Not an attribute to the parser: passed over up to a blank or the tag's end.
                while (!blank(at(at_)) && inTag(at_))
                    ++at_;
            }
            skipBlanks();
        }
        if (count > cap_) {
            // A blank in place of what is left out, so an unquoted value does not run on into a "/>".
            out_.append(html_.substr(copied_, keepTo - copied_)).append(" ");
            copied_ = at_;
            cut_ = true;
        }
        if (at(at_) == '>' && (equalsIgnoreCase(name, "script") || equalsIgnoreCase(name, "style"))) {
            ++at_;
            rawText(name);
        }
    }

    // Script and style content is text up to their end tag, whatever it holds. The parser stops at "</"
    // and the element's name, but an end tag of a longer name ("</styles>") closes nothing, and the
    // text goes on after it.
    void rawText(std::string_view name) {
        for (size_t end = html_.find("</", at_);; end = html_.find("</", end + 2)) {
            if (end == std::string_view::npos) {
                at_ = html_.size();
                return;
            }
            if (!equalsIgnoreCase(html_.substr(end + 2, name.size()), name)) continue;
            if (nameEnd(end + 2) == end + 2 + name.size()) {
                at_ = end;
                return;
            }
            const size_t gt = html_.find('>', end + 2);
            if (gt == std::string_view::npos) {
                at_ = html_.size();
                return;
            }
            end = gt - 1; // the search goes on after the ">"
        }
    }

    void value() {
        const char quote = at(at_);
        if (quote == '"' || quote == '\'') {
            const char stops[] = {quote, '\0'};
            const size_t end = html_.find_first_of(std::string_view(stops, 2), at_ + 1);
            at_ = end == std::string_view::npos ? html_.size() : end + (html_[end] == quote);
            return;
        }
        while (at(at_) != '\0' && !blank(at(at_)) && at(at_) != '>')
            ++at_;
    }

    std::string_view html_;
    size_t cap_;
    size_t at_ = 0;
    std::string out_;
    size_t copied_ = 0;
    bool cut_ = false;
};

} // namespace

std::optional<std::string> capTagAttributes(std::string_view html, size_t cap) {
    return Capper(html, cap).run();
}

} // namespace lodestar
