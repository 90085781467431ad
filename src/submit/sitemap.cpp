#include "sitemap.h"

#include "core/files.h"
#include "exchange.h"
#include "net/httpclient.h"
#include "net/urlparts.h"
#include "sitemapreader.h"
#include "submissionrun.h"

#include <filesystem>
#include <ostream>
#include <streambuf>

namespace lodestar {

namespace {

// How many levels of sitemap index are followed: an index, the indexes it names and theirs; the sitemaps
// the third level names are read, an index among them is not (and what it names is counted as left out).
constexpr int kIndexLevels = 3;
// Pages between two progress reports.
constexpr size_t kPagesPerReport = 16384;

// Whether `url` is an http(s) address of `host` (lower case). Nearly every page of a sitemap starts with
// "http(s)://host/", which is seen here at once; anything else is read by libcurl's parser, as the HTTP
// client would read it.
bool onHost(std::string_view url, const std::string& host) {
    for (const std::string_view scheme : {"https://", "http://"}) {
        if (!url.starts_with(scheme)) continue;
        const std::string_view rest = url.substr(scheme.size());
        if (rest.starts_with(host) && rest.size() > host.size() && rest[host.size()] == '/') return true;
        break;
    }
    const auto parts = splitUrl(std::string(url));
    return parts && parts->host == host;
}

// "256 MB", or for a size that is no whole number of them "1000 bytes".
std::string sizeText(size_t bytes) {
    constexpr size_t kMB = size_t{1} << 20;
    return bytes % kMB == 0 ? std::to_string(bytes / kMB) + " MB" : std::to_string(bytes) + " bytes";
}

// Where a sitemap that a local index names is read: an http(s) address as it is, a path beside the index
// when relative, a file:// address as its path; none for another kind of address.
std::optional<std::string> localEntry(std::string_view entry, const std::filesystem::path& folder) {
    const std::string text(entry);
    if (splitUrl(text)) return text;
    if (entry.starts_with("file://")) {
        entry.remove_prefix(7);
        return entry.starts_with('/') ? std::optional<std::string>(entry) : std::nullopt;
    }
    if (const auto colon = entry.find("://"); colon != std::string_view::npos) return std::nullopt;
    const std::filesystem::path path(text);
    return (path.is_absolute() ? path : folder / path).string();
}

// The body of an answer, piece by piece into a sitemap reader; an answer that is a failure is not read.
class ReaderBuffer final : public std::streambuf {
public:
    explicit ReaderBuffer(SitemapReader& reader)
        : reader_(reader) {}
    bool reading = true;

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize size) override {
        if (reading) reader_.feed(std::string_view(bytes, static_cast<size_t>(size)));
        return size;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        xsputn(&byte, 1);
        return c;
    }

private:
    SitemapReader& reader_;
};

// One document's entries, all of them kept.
class DocumentSink final : public SitemapSink {
public:
    SitemapDocument document;
    void page(std::string_view url, std::string_view lastmod) override {
        document.pages.push_back({std::string(url), std::string(lastmod)});
    }
    void sitemap(std::string_view url) override { document.sitemaps.emplace_back(url); }
};

} // namespace

SitemapDocument parseSitemap(std::string_view bytes, const std::string& source) {
    DocumentSink sink;
    SitemapReader reader(source, sink);
    reader.feed(bytes);
    reader.finish();
    return std::move(sink.document);
}

// The entries of one document into the import: pages of the site kept once each; the sitemaps an index
// names, when they are followed, into `named`.
class SitemapImporter::Sink final : public SitemapSink {
public:
    Sink(SitemapImporter& importer, SitemapImport& out, PackedPages* named, const std::string& source)
        : importer_(importer)
        , out_(out)
        , named_(named)
        , fetched_(splitUrl(source).has_value())
        , folder_(std::filesystem::path(source).parent_path()) {}

    void page(std::string_view url, std::string_view lastmod) override {
        importer_.checkCancelled();
        if (!onHost(url, importer_.siteHost_)) {
            if (out_.otherHost++ == 0) {
                const auto parts = splitUrl(std::string(url));
                out_.firstOtherHost = parts ? parts->host : std::string(url);
            }
            return;
        }
        if (!out_.pages.add(url, lastmod)) return;
        importer_.keptLineBytes_ += url.size() + (lastmod.empty() ? 0 : lastmod.size() + 1) + 2;
        if (importer_.keptLineBytes_ > importer_.limits_.keptBytes)
            throw Error("The sitemaps list more pages than Pages.txt may hold for a run to read (" +
                        sizeText(importer_.limits_.keptBytes) + "); nothing was imported");
        if (out_.pages.size() % kPagesPerReport == 0) importer_.tell(out_);
    }

    void sitemap(std::string_view url) override {
        if (!named_) {
            if (out_.tooDeep++ == 0) out_.firstTooDeep = url;
            return;
        }
        // A document from the network names only addresses of the site: never a file here, nor another
        // server for us to ask.
        const std::optional<std::string> where =
            fetched_ ? (onHost(url, importer_.siteHost_) ? std::optional<std::string>(url) : std::nullopt)
                     : localEntry(url, folder_);
        if (!where) {
            if (out_.sitemapsLeftOut++ == 0) out_.firstLeftOut = url;
            return;
        }
        // Each sitemap is read once, however many indexes name it (an index naming itself included).
        if (!importer_.seenSitemaps_.add(*where, {}) || !named_->add(*where, {})) return;
        if (++importer_.progress_.sitemapsNamed > importer_.limits_.sitemaps)
            throw Error("The sitemap indexes name more than " + std::to_string(importer_.limits_.sitemaps) +
                        " sitemaps");
    }

private:
    SitemapImporter& importer_;
    SitemapImport& out_;
    PackedPages* named_;
    bool fetched_;
    std::filesystem::path folder_;
};

SitemapImporter::SitemapImporter(const std::string& siteUrl, const ConnectionSettings& connection,
                                 SitemapLimits limits)
    : connection_(connection)
    , limits_(limits) {
    const auto site = splitUrl(siteUrl);
    if (!site) throw Error("The site URL \"" + siteUrl + "\" is no http or https address");
    siteHost_ = site->host;
}

void SitemapImporter::checkCancelled() const {
    if (cancelled_.load(std::memory_order_relaxed)) throw ImportCancelled();
}

void SitemapImporter::cancel() {
    cancelled_ = true;
    const std::lock_guard lock(clientMutex_);
    if (client_) client_->abort();
}

void SitemapImporter::tell(const SitemapImport& out) {
    progress_.pages = out.pages.size();
    if (onProgress) onProgress(progress_);
}

SitemapImport SitemapImporter::run(const std::string& source) {
    SitemapImport out;
    progress_ = {};
    keptLineBytes_ = 0;
    seenSitemaps_ = PackedPages();
    seenSitemaps_.add(source, {});
    PackedPages named;
    {
        Sink sink(*this, out, &named, source);
        SitemapReader reader(source, sink, limits_.documentBytes, limits_.entries);
        read(source, reader);
        out.feedRead = reader.isFeed();
    }
    tell(out);
    readNamed(named, 1, out);
    return out;
}

void SitemapImporter::readNamed(const PackedPages& named, int depth, SitemapImport& out) {
    named.forEach([&](std::string_view address, std::string_view, bool) {
        checkCancelled();
        const std::string source(address);
        PackedPages nested;
        Sink sink(*this, out, depth < kIndexLevels ? &nested : nullptr, source);
        {
            SitemapReader reader(source, sink, limits_.documentBytes, limits_.entries);
            read(source, reader);
            out.feedRead = out.feedRead || reader.isFeed();
        }
        ++progress_.sitemapsRead;
        tell(out);
        if (!nested.empty()) readNamed(nested, depth + 1, out);
    });
}

void SitemapImporter::read(const std::string& source, SitemapReader& reader) {
    if (splitUrl(source)) return fetch(source, reader);
    const FileReader file(source, limits_.documentBytes);
    constexpr size_t kPart = size_t{256} << 10;
    std::string part(kPart, '\0');
    for (size_t at = 0; at < file.size(); at += kPart) {
        checkCancelled();
        const size_t size = std::min(kPart, file.size() - at);
        if (!file.readAt(at, part.data(), size))
            throw Error("Cannot read file " + source + ": it changed while it was read");
        reader.feed(std::string_view(part.data(), size));
    }
    reader.finish();
}

void SitemapImporter::fetch(const std::string& address, SitemapReader& reader) {
    HttpClient client;
    client.url = address;
    useConnection(client, connection_);
    ReaderBuffer buffer(reader);
    std::ostream body(&buffer);
    body.exceptions(std::ios::badbit); // what the reader throws ends the transfer and comes out of get
    client.rcvdStream = &body;
    // Compressed or not, a document is at most its uncompressed limit.
    client.maxBody = limits_.documentBytes;
    client.onHeaderEnd = [&] { buffer.reading = client.statusCode() < 400; };
    struct Enlisted {
        SitemapImporter& importer;
        explicit Enlisted(SitemapImporter& i, HttpClient& c)
            : importer(i) {
            const std::lock_guard lock(importer.clientMutex_);
            importer.client_ = &c;
        }
        ~Enlisted() {
            const std::lock_guard lock(importer.clientMutex_);
            importer.client_ = nullptr;
        }
    } enlisted(*this, client);
    checkCancelled(); // a cancel before the client was enlisted aborted nothing
    try {
        client.get();
    } catch (const HttpError& e) {
        checkCancelled();
        throw Error("Cannot read " + address + ": " + failureText(e.statusCode(), e.reasonPhrase()));
    }
    reader.finish();
}

SitemapImport importSitemap(const std::string& source, const std::string& siteUrl,
                            const ConnectionSettings& connection) {
    return SitemapImporter(siteUrl, connection).run(source);
}

std::string otherHostMessage(const SitemapImport& import) {
    if (import.otherHost == 0) return {};
    return std::to_string(import.otherHost) + (import.otherHost == 1 ? " address" : " addresses") +
           " of another host " + (import.otherHost == 1 ? "was" : "were") +
           " left out (first: " + import.firstOtherHost + ").";
}

std::string tooDeepMessage(const SitemapImport& import) {
    if (import.tooDeep == 0) return {};
    return std::to_string(import.tooDeep) + (import.tooDeep == 1 ? " sitemap was" : " sitemaps were") +
           " left out: indexes are followed " + std::to_string(kIndexLevels) +
           " levels deep (first: " + import.firstTooDeep + ").";
}

std::string leftOutSitemapsMessage(const SitemapImport& import) {
    if (import.sitemapsLeftOut == 0) return {};
    return std::to_string(import.sitemapsLeftOut) +
           (import.sitemapsLeftOut == 1 ? " sitemap the index names was" : " sitemaps the index names were") +
           " left out: a fetched index names only http(s) addresses of the site's host, a local one also files "
           "(first: " +
           import.firstLeftOut + ").";
}

ImportMark importMark(const SitemapImport& import, const std::string& source, UtcTime now) {
    if (import.feedRead) return {};
    return {sitemapTag(source), formatUtcTime(now)};
}

} // namespace lodestar
