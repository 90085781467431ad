#pragma once
// Sitemaps (sitemaps.org): the pages of a site with their last change, read from a file or an address,
// gzip-compressed or not; a sitemap index brings in the sitemaps it names, up to three levels of index.
// An RSS 2.0 or Atom feed is read as a sitemap of its entries. Documents are read as they arrive
// (sitemapreader.h) and only the distinct pages of the site are kept, packed.
#include "core/error.h"
#include "core/utctime.h"
#include "data/settings.h"
#include "data/sitepages.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace lodestar {

class HttpClient;
class SitemapReader;

// What one sitemap document holds: pages (urlset) or the addresses of further sitemaps (index).
struct SitemapDocument {
    SitePages pages;
    std::vector<std::string> sitemaps;
};

// Reads one whole document; throws Error naming `source` when it is no sitemap or breaks the protocol's
// limits.
SitemapDocument parseSitemap(std::string_view bytes, const std::string& source);

struct SitemapImport {
    PackedPages pages;    // of the site's host, in document order, each address once
    size_t otherHost = 0; // addresses of another host, left out
    std::string firstOtherHost;
    size_t sitemapsLeftOut = 0; // entries of a fetched index that are no address of the site's host
    std::string firstLeftOut;
    size_t tooDeep = 0; // sitemaps named by an index deeper than the levels followed
    std::string firstTooDeep;
    bool feedRead = false; // a feed was among the documents: the pages are not all of the site's
};

// How much an import may read: the protocol's limits, and no more pages than Pages.txt may hold for a run
// to read them.
struct SitemapLimits {
    size_t documentBytes = size_t{50} << 20; // one document, uncompressed
    size_t entries = 50'000;                 // pages of a sitemap, sitemaps of an index
    size_t sitemaps = 50'000;                // sitemaps read in all
    size_t keptBytes = size_t{256} << 20;    // the pages kept, as lines of Pages.txt
};

// Where an import is: after each document, and every few thousand pages.
struct SitemapProgress {
    size_t sitemapsRead = 0;
    size_t sitemapsNamed = 0; // by the index; 0 for a plain sitemap
    size_t pages = 0;         // distinct pages of the site kept so far
};

// The error an import ends with when it was cancelled.
class ImportCancelled : public Error {
public:
    ImportCancelled()
        : Error("The import was cancelled.") {}
};

// Imports a sitemap or sitemap index for the site at `siteUrl` (read through the connection's proxy and
// time-out). A plain sitemap or an index may be a file or an http(s) address. The sitemaps a local index
// names may be files (beside it when relative) or addresses; those a fetched index names must be http(s)
// addresses of the site's host, so a document from the network never makes the program open a local file
// (the others are left out and counted). Pages of another host are left out and counted too.
class SitemapImporter {
public:
    SitemapImporter(const std::string& siteUrl, const ConnectionSettings& connection, SitemapLimits limits = {});

    // Called on the importing thread.
    std::function<void(const SitemapProgress&)> onProgress;

    // Throws Error when a document cannot be read, is no sitemap or breaks a limit, ImportCancelled after
    // cancel(); nothing is imported then.
    SitemapImport run(const std::string& source);
    // Ends the import from any thread: the transfer in progress is aborted.
    void cancel();

private:
    class Sink;
    // Reads the document at `source` (an http(s) address, else a file) into `reader`.
    void read(const std::string& source, SitemapReader& reader);
    void fetch(const std::string& address, SitemapReader& reader);
    // Reads the sitemaps an index at `depth` named.
    void readNamed(const PackedPages& named, int depth, SitemapImport& out);
    void checkCancelled() const;
    void tell(const SitemapImport& out);

    std::string siteHost_;
    size_t keptLineBytes_ = 0; // the pages kept, as lines of Pages.txt
    ConnectionSettings connection_;
    SitemapLimits limits_;
    SitemapProgress progress_;
    PackedPages seenSitemaps_; // every sitemap named so far, the first document's own address included
    std::atomic<bool> cancelled_{false};
    std::mutex clientMutex_;
    HttpClient* client_ = nullptr; // the transfer in progress, for cancel
};

// The same in one call, without progress.
SitemapImport importSitemap(const std::string& source, const std::string& siteUrl,
                            const ConnectionSettings& connection);

// The message for addresses left out: "3 addresses of another host were left out (first: x.org)."; and
// for sitemaps an index names that were not read.
std::string otherHostMessage(const SitemapImport& import);
std::string leftOutSitemapsMessage(const SitemapImport& import);
std::string tooDeepMessage(const SitemapImport& import);

// What an import of `source` marks in Pages.txt: a sitemap its pages, so that its next import tells
// which were removed; a feed nothing. `now` is the moment of the import.
ImportMark importMark(const SitemapImport& import, const std::string& source, UtcTime now);

} // namespace lodestar
