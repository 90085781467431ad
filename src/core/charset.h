#pragma once
#include <iconv.h>

#include <string>
#include <string_view>

namespace lodestar {

// Profile text as an engine's form wants it: converted from UTF-8 to the form's character set
// through iconv. A character the set lacks goes as "&#NNNN;" (its decimal code point), as browsers
// send it. Values read from old files may be Latin-1, so a byte that is not UTF-8 is taken as the
// Latin-1 character of the same value. UTF-8, or no set named, passes the text through unchanged.
class Charset {
public:
    // Throws Error when iconv does not know the set.
    explicit Charset(std::string_view name);
    ~Charset();
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

    // True when fromUtf8 hands every text back as it is, so a caller may skip it.
    bool passesUnchanged() const { return converter_ == kNoConverter; }
    // The converter keeps iconv's shift state while it works: one thread at a time. Throws Error only
    // for a set that cannot write "&#NNNN;" for a character it lacks.
    std::string fromUtf8(std::string_view text);

private:
    static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

    // Converts as much as the set can write; false when it stops before the end, `in` at the stop.
    bool convert(std::string_view& in, std::string& out);

    std::string name_;
    iconv_t converter_ = kNoConverter;
};

} // namespace lodestar
