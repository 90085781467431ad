#include "charset.h"

#include "error.h"
#include "text.h"

#include <cerrno>

namespace lodestar {

namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character that starts `text`, its code point in `code`; 0 when
// the first byte starts none (a stray or overlong byte, a surrogate, a sequence cut short).
size_t utf8Character(std::string_view text, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

Charset::Charset(std::string_view name)
    : name_(name) {
    if (name.empty() || equalsIgnoreCase(name, "utf-8") || equalsIgnoreCase(name, "utf8")) return;
    if (name.find('\0') == std::string_view::npos) converter_ = iconv_open(name_.c_str(), "UTF-8");
    if (converter_ == kNoConverter) throw Error("the character set \"" + name_ + "\" is unknown");
}

Charset::~Charset() {
    if (converter_ != kNoConverter) iconv_close(converter_);
}

bool Charset::convert(std::string_view& in, std::string& out) {
    char buffer[256];
    for (;;) {
        char* from = const_cast<char*>(in.data());
        size_t left = in.size();
        char* to = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(converter_, in.empty() ? nullptr : &from, &left, &to, &room);
        out.append(buffer, static_cast<size_t>(to - buffer));
        in.remove_prefix(in.size() - left);
        if (done != static_cast<size_t>(-1)) return true;
        if (errno != E2BIG) return false;
    }
}

std::string Charset::fromUtf8(std::string_view text) {
    if (passesUnchanged()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    iconv(converter_, nullptr, nullptr, nullptr, nullptr); // the initial shift state
    // Every byte written goes through iconv, so a reference inside a shifted run of a stateful set
    // (ISO-2022-JP) is written in the set's ASCII state.
    const auto write = [&](std::string_view piece) { return convert(piece, out); };
    while (!convert(text, out) && !text.empty()) {
        char32_t code = 0;
        size_t length = utf8Character(text, code);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text.front());
            code = byte;
            length = 1;
            const char latin1[] = {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
            if (write(std::string_view(latin1, 2))) {
                text.remove_prefix(1);
                continue;
            }
        }
        if (!write("&#" + std::to_string(static_cast<unsigned long>(code)) + ";"))
            throw Error("the character set \"" + name_ + "\" cannot write \"&#\" for a character it lacks");
        text.remove_prefix(length);
    }
    std::string_view end; // no input: the bytes that return the set to its initial shift state
    convert(end, out);
    return out;
}

} // namespace lodestar
