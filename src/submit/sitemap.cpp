#include "sitemap.h"

#include "core/error.h"
#include "core/files.h"
#include "exchange.h"
#include "net/httpclient.h"
#include "net/urlparts.h"
#include "submissionrun.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace lodestar {

namespace {

// The protocol's limit for one sitemap, uncompressed; and how many sitemaps an index may bring in.
constexpr size_t kSitemapLimit = size_t{50} << 20;
constexpr size_t kIndexLimit = 1000;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string inflated(std::string_view bytes, const std::string& source) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw Error("Cannot inflate " + source);
    std::string out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            throw Error(source + " is not a whole gzip file");
        }
        out.append(buffer, sizeof buffer - z.avail_out);
        if (out.size() > kSitemapLimit) {
            inflateEnd(&z);
            throw Error(source + " holds more than 50 MB");
        }
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw Error(source + " is not a whole gzip file");
        }
    }
    inflateEnd(&z);
    return out;
}

std::string name(const xmlNode* node) {
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::string text(const xmlNode* node) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
    std::string value = content ? reinterpret_cast<const char*>(content.get()) : "";
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

const xmlNode* child(const xmlNode* node, const char* wanted) {
    for (const xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && name(c) == wanted) return c;
    return nullptr;
}

std::string fetch(const std::string& source, const ConnectionSettings& connection) {
    if (!splitUrl(source)) return readFile(source, kSitemapLimit + 1);
    HttpClient client;
    client.url = source;
    useConnection(client, connection);
    std::ostringstream body;
    client.rcvdStream = &body;
    client.maxBody = kSitemapLimit;
    client.cutBody = true;
    try {
        client.get();
    } catch (const HttpError& e) {
        throw Error("Cannot read " + source + ": " + failureText(e.statusCode(), e.reasonPhrase()));
    }
    if (client.bodyCut()) throw Error(source + " holds more than 50 MB");
    return std::move(body).str();
}

} // namespace

SitemapDocument parseSitemap(std::string_view bytes, const std::string& source) {
    std::string unpacked;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b) {
        unpacked = inflated(bytes, source);
        bytes = unpacked;
    }
    if (bytes.size() > kSitemapLimit) throw Error(source + " holds more than 50 MB");
    if (bytes.empty()) throw Error(source + " is not a sitemap: it is empty");
    xmlResetLastError(); // the error said is this document's, not one left from an earlier one
    // No network, no entity substitution, no DTD loading: a sitemap needs none of them.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), source.c_str(),
                                                       nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                    XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        std::string why = error && error->message ? error->message : "not well-formed XML";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        throw Error(source + " is not a sitemap: " + why);
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    SitemapDocument out;
    if (root && name(root) == "urlset") {
        for (const xmlNode* url = root->children; url; url = url->next) {
            if (url->type != XML_ELEMENT_NODE || name(url) != "url") continue;
            const xmlNode* loc = child(url, "loc");
            if (!loc) continue;
            const xmlNode* lastmod = child(url, "lastmod");
            // An address holds no white space; one that does (or a date with a line break) would not
            // survive as one line of Pages.txt.
            std::string address = text(loc), changed = lastmod ? text(lastmod) : std::string();
            if (address.empty() || address.find_first_of(" \t\r\n") != std::string::npos) continue;
            if (changed.find_first_of("\t\r\n") != std::string::npos) changed.clear();
            out.pages.push_back({std::move(address), std::move(changed)});
        }
    } else if (root && name(root) == "sitemapindex") {
        for (const xmlNode* map = root->children; map; map = map->next)
            if (map->type == XML_ELEMENT_NODE && name(map) == "sitemap")
                if (const xmlNode* loc = child(map, "loc")) out.sitemaps.push_back(text(loc));
    } else {
        throw Error(source + " is not a sitemap: its root element is not urlset or sitemapindex");
    }
    return out;
}

SitemapImport importSitemap(const std::string& source, const std::string& siteUrl,
                            const ConnectionSettings& connection) {
    const auto site = splitUrl(siteUrl);
    if (!site) throw Error("The site URL \"" + siteUrl + "\" is no http or https address");
    SitemapDocument top = parseSitemap(fetch(source, connection), source);
    SitePages pages = std::move(top.pages);
    if (top.sitemaps.size() > kIndexLimit) throw Error(source + " names more than 1000 sitemaps");
    // An index's sitemaps; an index inside an index is not followed.
    for (const auto& address : top.sitemaps) {
        SitemapDocument part = parseSitemap(fetch(address, connection), address);
        pages.insert(pages.end(), std::make_move_iterator(part.pages.begin()),
                     std::make_move_iterator(part.pages.end()));
    }
    SitemapImport out;
    std::unordered_set<std::string> seen;
    for (auto& page : pages) {
        const auto parts = splitUrl(page.url);
        if (!parts || parts->host != site->host) {
            if (out.otherHost++ == 0) out.firstOtherHost = parts ? parts->host : page.url;
            continue;
        }
        if (seen.insert(page.url).second) out.pages.push_back(std::move(page));
    }
    return out;
}

SitePages mergePages(SitePages pages, const SitePages& imported) {
    std::unordered_map<std::string, size_t> at;
    for (size_t i = 0; i < pages.size(); ++i)
        at.emplace(pages[i].url, i);
    for (const auto& page : imported) {
        if (const auto found = at.find(page.url); found != at.end()) {
            pages[found->second].lastmod = page.lastmod;
        } else {
            at.emplace(page.url, pages.size());
            pages.push_back(page);
        }
    }
    return pages;
}

std::string otherHostMessage(const SitemapImport& import) {
    if (import.otherHost == 0) return {};
    return std::to_string(import.otherHost) + (import.otherHost == 1 ? " address" : " addresses") +
           " of another host " + (import.otherHost == 1 ? "was" : "were") + " left out (first: " +
           import.firstOtherHost + ").";
}

} // namespace lodestar
