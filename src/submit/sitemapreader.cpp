#include "sitemapreader.h"

#include "core/error.h"
#include "core/utctime.h"
#include "net/httpclient.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lodestar {

namespace {

constexpr size_t kInflated = size_t{256} << 10; // inflated bytes handed to the parser at a time
constexpr size_t kLongestLastmod = 64;          // a W3C date and time is about 25
// XML's white space. Tested a byte at a time: find_first_of would call memchr for each byte.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool holdsSpace(std::string_view text, bool spaceToo = true) {
    return std::any_of(text.begin(), text.end(), [&](char c) { return isSpace(c) && (spaceToo || c != ' '); });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

void ignoreMessage(void*, const char*, ...) {}

bool named(const xmlChar* name, const char* wanted) {
    return std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0;
}

constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";

// Whether an element is in no namespace (RSS 2.0's) or in `wanted`.
bool inNamespace(const xmlChar* uri, const char* wanted) {
    return wanted ? uri && named(uri, wanted) : !uri;
}

// An RSS pubDate ("Sat, 07 Sep 2002 00:00:01 GMT") as a W3C datetime in UTC, as lastmods are kept; empty
// when it is no date.
std::string w3cOfRfc822(std::string_view date) {
    const auto seconds = parseHttpDate(date);
    return seconds ? formatUtcTime(UtcTime{*seconds} * kUtcSecond) : std::string();
}

// The text of an element, up to `longest` characters without the white space around it; a longer one is
// marked so and not kept.
struct FieldText {
    std::string text;
    bool tooLong = false;
    void clear() {
        text.clear();
        tooLong = false;
    }
    void add(std::string_view part, size_t longest) {
        if (tooLong) return;
        if (text.empty()) {
            while (!part.empty() && isSpace(part.front()))
                part.remove_prefix(1);
            if (part.empty()) return;
        }
        text.append(part);
        if (text.size() > longest && trimmed(text).size() > longest) {
            tooLong = true;
            text.clear();
        }
    }
};

} // namespace

// libxml2's SAX parser over the document, with the state of the entry being read. Nothing may unwind
// through libxml2, so what a callback throws is kept and the parser stopped.
struct SitemapReader::Parse {
    SitemapReader& reader;
    size_t entryLimit;
    xmlParserCtxtPtr context = nullptr;
    // A sitemap's urlset or index, or a feed: RSS 2.0 (rss, channel, item) or Atom (feed, entry).
    enum class Root { None, Urlset, Index, Rss, Atom } root = Root::None;
    int depth = 0;
    size_t entries = 0;
    bool inChannel = false, inEntry = false, haveLoc = false, haveLastmod = false, haveOtherLink = false;
    FieldText* field = nullptr; // the element whose text is being read
    FieldText loc, lastmod;
    FieldText otherLink; // an Atom entry's first link of another rel, taken when it has no alternate one
    std::exception_ptr failure;
    std::string refusal; // why it is no sitemap

    Parse(SitemapReader& owner, size_t entries)
        : reader(owner)
        , entryLimit(entries) {}
    ~Parse() {
        if (context) xmlFreeParserCtxt(context);
    }

    void stop() { xmlStopParser(context); }

    // An RSS item stands in the channel, one level deeper than the other kinds' entries.
    int entryDepth() const { return root == Root::Rss ? 3 : 2; }
    bool isFeed() const { return root == Root::Rss || root == Root::Atom; }

    void start(const xmlChar* name, const xmlChar* uri, int attributeCount, const xmlChar** attributes) {
        ++depth;
        if (depth == 1) {
            if (named(name, "urlset"))
                root = Root::Urlset;
            else if (named(name, "sitemapindex"))
                root = Root::Index;
            else if (named(name, "rss") && inNamespace(uri, nullptr))
                root = Root::Rss;
            else if (named(name, "feed") && inNamespace(uri, kAtomNamespace))
                root = Root::Atom;
            else {
                refusal = "its root element is not urlset, sitemapindex, rss or an Atom feed";
                stop();
            }
        } else if (depth == 2 && root == Root::Rss) {
            inChannel = named(name, "channel") && inNamespace(uri, nullptr);
        } else if (depth == entryDepth() && (root != Root::Rss || inChannel)) {
            startEntry(name, uri);
        } else if (depth == entryDepth() + 1 && inEntry) {
            startField(name, uri, attributeCount, attributes);
        }
    }

    void startEntry(const xmlChar* name, const xmlChar* uri) {
        switch (root) {
        case Root::Urlset:
            inEntry = named(name, "url");
            break;
        case Root::Index:
            inEntry = named(name, "sitemap");
            break;
        case Root::Rss:
            inEntry = named(name, "item") && inNamespace(uri, nullptr);
            break;
        case Root::Atom:
            inEntry = named(name, "entry") && inNamespace(uri, kAtomNamespace);
            break;
        case Root::None:
            inEntry = false;
        }
        if (!inEntry) return;
        haveLoc = haveLastmod = haveOtherLink = false;
        if (++entries > entryLimit) {
            failure = std::make_exception_ptr(Error(reader.source_ + " names more than " + countText(entryLimit) +
                                                    (root == Root::Index ? " sitemaps" : " pages")));
            stop();
        }
    }

    // The first address and last change of an entry count: a sitemap's loc and lastmod, an RSS item's
    // link and pubDate, an Atom entry's alternate link (else its first) and updated.
    void startField(const xmlChar* name, const xmlChar* uri, int attributeCount, const xmlChar** attributes) {
        const char* fieldNamespace = root == Root::Atom ? kAtomNamespace : nullptr;
        const bool ours = root == Root::Urlset || root == Root::Index || inNamespace(uri, fieldNamespace);
        if (!ours) return;
        const char* address = root == Root::Rss || root == Root::Atom ? "link" : "loc";
        const char* changed = root == Root::Rss ? "pubDate" : root == Root::Atom ? "updated" : "lastmod";
        if (root == Root::Atom && named(name, address)) return atomLink(attributeCount, attributes);
        if (!haveLoc && named(name, address))
            field = &loc;
        else if (root != Root::Index && !haveLastmod && named(name, changed))
            field = &lastmod;
        if (field) field->clear();
    }

    // <link rel="alternate" href="..."/>: the address is an attribute. A link without rel is an alternate.
    void atomLink(int attributeCount, const xmlChar** attributes) {
        std::string_view rel = "alternate", href;
        bool haveHref = false;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** attribute = attributes + size_t(i) * 5; // name, prefix, URI, value, end
            if (attribute[2]) continue;
            const auto* value = reinterpret_cast<const char*>(attribute[3]);
            const std::string_view text(value, static_cast<size_t>(attribute[4] - attribute[3]));
            if (named(attribute[0], "rel")) rel = trimmed(text);
            if (named(attribute[0], "href")) {
                href = text;
                haveHref = true;
            }
        }
        if (!haveHref || haveLoc) return;
        FieldText& into = rel == "alternate" ? loc : otherLink;
        if (&into == &otherLink && haveOtherLink) return;
        into.clear();
        into.add(href, kLongestAddress);
        (&into == &loc ? haveLoc : haveOtherLink) = true;
    }

    void end() {
        if (depth == entryDepth() + 1 && field) {
            (field == &loc ? haveLoc : haveLastmod) = true;
            field = nullptr;
        } else if (depth == entryDepth() && inEntry) {
            inEntry = false;
            give();
        } else if (depth == 2 && root == Root::Rss) {
            inChannel = false;
        }
        --depth;
    }

    void text(const xmlChar* text, int length) {
        if (field)
            field->add(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)),
                       field == &loc ? kLongestAddress : kLongestLastmod);
    }

    // The entry just read, to the sink. An address holds no white space; one that does (or a lastmod with
    // a line break) would not survive as one line of Pages.txt.
    void give() {
        if (!haveLoc && haveOtherLink) {
            std::swap(loc, otherLink);
            haveLoc = true;
        }
        const std::string_view url = trimmed(loc.text);
        if (!haveLoc || loc.tooLong || url.empty() || holdsSpace(url)) return;
        std::string_view changed = haveLastmod ? trimmed(lastmod.text) : std::string_view();
        if (holdsSpace(changed, false)) changed = {};
        std::string converted;
        if (root == Root::Rss && !changed.empty()) changed = converted = w3cOfRfc822(changed);
        try {
            if (root == Root::Index)
                reader.sink_.sitemap(url);
            else
                reader.sink_.page(url, changed);
        } catch (...) {
            failure = std::current_exception();
            stop();
        }
    }

    // libxml2's callbacks, with the Parse as their context.
    static Parse& of(void* context) { return *static_cast<Parse*>(context); }
    static void onStart(void* context, const xmlChar* name, const xmlChar*, const xmlChar* uri, int,
                        const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
        of(context).start(name, uri, attributeCount, attributes);
    }
    static void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { of(context).end(); }
    static void onText(void* context, const xmlChar* text, int length) { of(context).text(text, length); }
    static void ignoreError(void*, xmlErrorPtr) {}
    // Only the five entities XML itself defines: one a document declares is never expanded, so neither a
    // file it names is read nor a chain of entities multiplies the text; a reference to one ends the reading.
    static xmlEntityPtr predefinedOnly(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

    static xmlSAXHandler handler() {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = onStart;
        handler.endElementNs = onEnd;
        handler.characters = onText;
        handler.cdataBlock = onText;
        handler.getEntity = predefinedOnly;
        handler.serror = ignoreError;
        return handler;
    }

    static std::string countText(size_t count) {
        std::string digits = std::to_string(count);
        for (auto at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, ",");
        return digits;
    }
};

namespace {

// The start of a document the parser is given only once its XML declaration is whole (or there is none):
// libxml2's push parser applies a declared encoding to the bytes pushed after it but not to those already
// pushed with it, so where the chunks fell would change how a document reads.
constexpr size_t kDeclarationBytes = 1024;

// Whether `head` (the document's first bytes) shows whether and how it declares itself.
bool declarationSettled(std::string_view head, bool last) {
    if (last || head.size() >= kDeclarationBytes) return true;
    if (head.size() < 4) return false; // the parser tells UTF-16 and UTF-32 by the first four bytes
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    constexpr std::string_view opening = "<?xml";
    if (head.size() < opening.size()) return !opening.starts_with(head);
    return !head.starts_with(opening) || head.find("?>") != std::string_view::npos;
}

// The encoding the XML declaration at the start of `head` names; empty when none.
std::string declaredEncoding(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    if (!head.starts_with("<?xml")) return {};
    head = head.substr(0, head.find("?>"));
    const auto at = head.find("encoding");
    if (at == std::string_view::npos) return {};
    size_t i = at + 8;
    const auto skipSpace = [&] {
        while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
            ++i;
    };
    skipSpace();
    if (i >= head.size() || head[i] != '=') return {};
    ++i;
    skipSpace();
    if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) return {};
    const auto close = head.find(head[i], i + 1);
    return close == std::string_view::npos ? std::string() : std::string(head.substr(i + 1, close - i - 1));
}

} // namespace

SitemapReader::SitemapReader(std::string source, SitemapSink& sink, size_t documentBytes, size_t entries)
    : source_(std::move(source))
    , sink_(sink)
    , documentBytes_(documentBytes)
    , parse_(std::make_unique<Parse>(*this, entries)) {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

SitemapReader::~SitemapReader() {
    if (zipOpen_) inflateEnd(&zip_);
}

bool SitemapReader::isFeed() const {
    return parse_->isFeed();
}

void SitemapReader::refuse(const std::string& why) const {
    throw Error(source_ + " is not a sitemap: " + why);
}

void SitemapReader::feed(std::string_view bytes) {
    if (bytes.empty()) return;
    std::string joined;
    if (coding_ == Coding::Unknown) {
        // Gzip says so in its first two bytes.
        if (head_.empty() && bytes.size() == 1) {
            head_.assign(bytes);
            return;
        }
        if (!head_.empty()) bytes = joined = head_ + std::string(bytes);
        coding_ = static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b
                      ? Coding::Gzip
                      : Coding::Plain;
        if (coding_ == Coding::Gzip) {
            if (inflateInit2(&zip_, 16 + MAX_WBITS) != Z_OK) throw Error("Cannot inflate " + source_);
            zipOpen_ = true;
            out_ = std::make_unique_for_overwrite<char[]>(kInflated);
        }
    }
    if (coding_ == Coding::Gzip)
        inflateInto(bytes);
    else
        parse(bytes, false);
}

void SitemapReader::finish() {
    if (coding_ == Coding::Unknown) {
        if (head_.empty()) refuse("it is empty");
        coding_ = Coding::Plain;
        parse(head_, false);
    }
    if (coding_ == Coding::Gzip && !zipEnded_ && !trailing_) throw Error(source_ + " is not a whole gzip file");
    parse({}, true);
}

void SitemapReader::inflateInto(std::string_view bytes) {
    if (trailing_) return;
    zip_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zip_.avail_in = static_cast<uInt>(bytes.size());
    // Until the input is used up and zlib has nothing more to give for it.
    bool full = false;
    while (zip_.avail_in > 0 || full) {
        if (zipEnded_) {
            // Another gzip member may follow (gzip's own concatenation).
            if (zip_.avail_in == 0 || inflateReset(&zip_) != Z_OK) break;
            zipEnded_ = false;
            laterMember_ = true;
        }
        zip_.next_out = reinterpret_cast<Bytef*>(out_.get());
        zip_.avail_out = static_cast<uInt>(kInflated);
        const int status = inflate(&zip_, Z_NO_FLUSH);
        if (status == Z_DATA_ERROR && laterMember_ && zip_.total_out == 0) {
            trailing_ = true; // what follows a member and is none is left unread, as gzip leaves it
            return;
        }
        if (status == Z_STREAM_END)
            zipEnded_ = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            throw Error(source_ + " is not a whole gzip file");
        const size_t made = kInflated - zip_.avail_out;
        full = zip_.avail_out == 0;
        if (made > 0) parse(std::string_view(out_.get(), made), false);
        if (status == Z_BUF_ERROR && made == 0) break;
    }
}

void SitemapReader::parse(std::string_view xml, bool last) {
    xmlBytes_ += xml.size();
    if (xmlBytes_ > documentBytes_)
        throw Error(source_ + " holds more than " + std::to_string(documentBytes_ >> 20) + " MB");
    Parse& p = *parse_;
    std::string head;
    if (!p.context) {
        start_.append(xml);
        if (!declarationSettled(start_, last)) return;
        head.swap(start_);
        xml = head;
        xmlSAXHandler handler = Parse::handler();
        p.context = xmlCreatePushParserCtxt(&handler, &p, nullptr, 0, source_.c_str());
        if (!p.context) throw Error("Cannot read " + source_ + ": out of memory");
        xmlResetLastError(); // the error said is this document's, not one left from an earlier one
        // No network and no DTD loading: a sitemap needs neither.
        int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        // A declared encoding other than UTF-8 is set before any byte is pushed, so it applies to all.
        if (const std::string encoding = declaredEncoding(head);
            !encoding.empty() && xmlParseCharEncoding(encoding.c_str()) != XML_CHAR_ENCODING_UTF8) {
            xmlCharEncodingHandlerPtr coder = xmlFindCharEncodingHandler(encoding.c_str());
            if (!coder || xmlSwitchToEncoding(p.context, coder) != 0)
                refuse("its character set \"" + encoding + "\" is not known");
            options |= XML_PARSE_IGNORE_ENC;
        }
        xmlCtxtUseOptions(p.context, options);
    }
    // Errors the parser raises without its context (a character set conversion that fails) would go to
    // stderr; they end the reading all the same and are said as the document's error.
    const xmlGenericErrorFunc keptHandler = xmlGenericError;
    void* const keptContext = xmlGenericErrorContext;
    xmlSetGenericErrorFunc(nullptr, ignoreMessage);
    const struct Restore {
        xmlGenericErrorFunc handler;
        void* context;
        ~Restore() { xmlSetGenericErrorFunc(context, handler); }
    } restore{keptHandler, keptContext};
    // libxml2 takes an int's worth at a time.
    constexpr size_t kPiece = size_t{1} << 20;
    do {
        const size_t size = std::min(xml.size(), kPiece);
        const bool end = last && size == xml.size();
        const int status = xmlParseChunk(p.context, xml.data(), static_cast<int>(size), end ? 1 : 0);
        if (p.failure) std::rethrow_exception(p.failure);
        if (!p.refusal.empty()) refuse(p.refusal);
        if (status != 0 || !p.context->wellFormed) {
            const xmlError* error = xmlCtxtGetLastError(p.context);
            // A conversion error is raised without the context: it is the thread's last error then.
            if (!error || !error->message) error = xmlGetLastError();
            // The push parser calls a document cut short "extra content"; say what it is.
            if (error && error->code == XML_ERR_DOCUMENT_END && p.depth > 0 && p.root != Parse::Root::None)
                refuse(std::string("it ends before </") +
                       (p.root == Parse::Root::Urlset ? "urlset" : "sitemapindex") + ">");
            std::string why = error && error->message ? error->message : "not well-formed XML";
            // One line: libxml2 puts the offending bytes on a line of their own.
            std::replace(why.begin(), why.end(), '\n', ' ');
            while (!why.empty() && why.back() == ' ')
                why.pop_back();
            refuse(why);
        }
        xml.remove_prefix(size);
    } while (!xml.empty());
}

} // namespace lodestar
