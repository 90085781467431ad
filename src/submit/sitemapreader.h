#pragma once
// One sitemap document (sitemaps.org), read as its bytes arrive: gzip is inflated and the XML parsed by
// libxml2's push parser in parts, so neither the file nor a tree of it is ever held whole, and what it
// names goes to a sink as it is met. A feed is read the same way, its entries as pages: RSS 2.0 (an
// item's link and pubDate, the date turned into a W3C datetime in UTC) and Atom (an entry's alternate
// link, else its first, and updated).
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <zlib.h>

namespace lodestar {

// Where a document's entries go. Either may throw Error (a limit, a cancelled import): the reading then
// stops and feed or finish throws it.
class SitemapSink {
public:
    // A page of a urlset or an entry of a feed: its address (no white space) and lastmod (empty when none or
    // unusable).
    virtual void page(std::string_view url, std::string_view lastmod) = 0;
    // A sitemap a sitemap index names.
    virtual void sitemap(std::string_view url) = 0;

protected:
    ~SitemapSink() = default;
};

class SitemapReader {
public:
    // The protocol's limits: 50 MB uncompressed and 50,000 entries (pages, or sitemaps of an index).
    static constexpr size_t kDocumentBytes = size_t{50} << 20;
    static constexpr size_t kEntries = 50'000;
    // An address longer than this is left out: it could not be sent, nor be one sane line of Pages.txt.
    static constexpr size_t kLongestAddress = 8192;

    // `source` names the document in messages.
    SitemapReader(std::string source, SitemapSink& sink, size_t documentBytes = kDocumentBytes,
                  size_t entries = kEntries);
    ~SitemapReader();
    SitemapReader(const SitemapReader&) = delete;
    SitemapReader& operator=(const SitemapReader&) = delete;

    // The next bytes of the document, gzip-compressed or not. Throws Error naming the source when it is no
    // sitemap, breaks a limit, or the sink threw.
    void feed(std::string_view bytes);
    // The document is whole: throws as feed does, also when it ends early.
    void finish();

    // The bytes of XML read so far (after inflating).
    size_t xmlBytes() const { return xmlBytes_; }
    // Whether the document is a feed, which lists only the latest entries of a site, not all its pages.
    bool isFeed() const;

private:
    struct Parse;
    void parse(std::string_view xml, bool last);
    void inflateInto(std::string_view bytes);
    [[noreturn]] void refuse(const std::string& why) const;

    std::string source_;
    SitemapSink& sink_;
    size_t documentBytes_;
    std::unique_ptr<Parse> parse_;
    enum class Coding { Unknown, Plain, Gzip } coding_ = Coding::Unknown;
    std::string head_;  // the first byte, until the second says whether it is gzip
    std::string start_; // the document's first bytes, until its XML declaration is whole
    z_stream zip_{};
    bool zipOpen_ = false, zipEnded_ = false, laterMember_ = false, trailing_ = false;
    std::unique_ptr<char[]> out_;
    size_t xmlBytes_ = 0;
};

} // namespace lodestar
