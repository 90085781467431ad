#include "tagscanner.h"

#include "attributecap.h"
#include "core/error.h"
#include "core/text.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlstring.h>

#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

namespace lodestar {

namespace {

// The parser hands out UTF-8. Read as Latin-1, code points below 256 go back to the byte they came
// from, others (from character references) stay UTF-8; read as UTF-8, the page's bytes are already its own.
std::string pageBytes(const xmlChar* utf8, size_t length, bool latin1) {
    if (!latin1) return std::string(reinterpret_cast<const char*>(utf8), length);
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = utf8[i];
        if ((c == 0xC2 || c == 0xC3) && i + 1 < length && (utf8[i + 1] & 0xC0) == 0x80) {
            out += static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string pageBytes(const xmlChar* utf8, bool latin1) {
    return utf8 ? pageBytes(utf8, static_cast<size_t>(xmlStrlen(utf8)), latin1) : std::string();
}

std::string collapsedSpace(std::string_view text, bool spaceAtEdges) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        if (isHtmlSpace(c)) {
            gap = spaceAtEdges || !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out += c;
    }
    if (gap && spaceAtEdges) out += ' ';
    return out;
}

struct Scan {
    TagListener& listener;
    htmlParserCtxtPtr context = nullptr;
    bool latin1 = true;
    bool spaceAtEdges = false;
    std::string text; // the run of text since the last tag, as the parser hands it out in pieces
    std::exception_ptr failure;

    // A listener's exception must not unwind through the C parser: keep it, stop, rethrow after.
    template <typename Call> void guarded(Call&& call) {
        if (failure) return;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
            xmlStopParser(context);
        }
    }
    void flushText() {
        const std::string run = collapsedSpace(text, spaceAtEdges);
        text.clear();
        if (!run.empty()) listener.content(run);
    }
};

Scan& scanOf(void* context) {
    return *static_cast<Scan*>(context);
}

void onStartTag(void* context, const xmlChar* name, const xmlChar** attributes) {
    Scan& scan = scanOf(context);
    scan.guarded([&] {
        scan.flushText();
        std::vector<TagAttribute> list;
        for (const xmlChar** a = attributes; a && a[0]; a += 2)
            list.push_back({pageBytes(a[0], scan.latin1), pageBytes(a[1], scan.latin1)});
        scan.listener.startTag(pageBytes(name, scan.latin1), list);
    });
}

void onEndTag(void* context, const xmlChar* name) {
    Scan& scan = scanOf(context);
    scan.guarded([&] {
        scan.flushText();
        scan.listener.endTag(pageBytes(name, scan.latin1));
    });
}

void onText(void* context, const xmlChar* text, int length) {
    Scan& scan = scanOf(context);
    scan.guarded([&] { scan.text += pageBytes(text, static_cast<size_t>(length), scan.latin1); });
}

// What the parser finds wrong with a page is no concern of the scan.
void ignoreMessage(void*, const char*, ...) {}

struct ContextFree {
    void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

} // namespace

bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // ASCII first: most of a page is, and it needs no call.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = utf8CharacterAt(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

ScanBytes scanTags(std::string_view page, TagListener& listener, ScanOptions options) {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    const std::optional<std::string> capped = capTagAttributes(page);
    const std::string_view html = capped ? std::string_view(*capped) : page;
    ScanBytes bytes = options.bytes;
    if (bytes == ScanBytes::Utf8 && !isUtf8(html)) bytes = ScanBytes::Latin1;
    if (html.empty()) return bytes;
    if (html.size() > static_cast<size_t>(INT_MAX)) throw Error("The page is too large to be read.");
    std::unique_ptr<htmlParserCtxt, ContextFree> context(
        htmlCreateMemoryParserCtxt(html.data(), static_cast<int>(html.size())));
    if (!context) throw Error("The page could not be read: out of memory.");
    htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                          HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
    // Latin-1 maps every byte to a character; a meta tag naming another encoding is ignored.
    const bool latin1 = bytes == ScanBytes::Latin1;
    xmlSwitchEncoding(context.get(), latin1 ? XML_CHAR_ENCODING_8859_1 : XML_CHAR_ENCODING_UTF8);

    Scan scan{listener, context.get(), latin1, options.spaceAtEdges, {}, nullptr};
    htmlSAXHandler* sax = context->sax;
    std::memset(sax, 0, sizeof(*sax));
    sax->startElement = onStartTag;
    sax->endElement = onEndTag;
    sax->characters = onText;
    sax->ignorableWhitespace = onText;
    sax->warning = ignoreMessage;
    sax->error = ignoreMessage;
    sax->fatalError = ignoreMessage;
    sax->initialized = 1;
    context->userData = &scan;

    htmlParseDocument(context.get());
    if (scan.failure) std::rethrow_exception(scan.failure);
    scan.guarded([&] { scan.flushText(); });
    if (scan.failure) std::rethrow_exception(scan.failure);
    return bytes;
}

} // namespace lodestar
