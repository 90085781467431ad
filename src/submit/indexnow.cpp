/*
 * Builds what IndexNow engines are sent and checks the key file they verify a site by.
 * indexNowUrls asks IndexNowChoice about each page and drops duplicates, and changedSince and
 * removedSince compare a page's lastmod or removal moment with a LastPass built by lastPassOf.
 * IndexNowBodyWriter turns the URLs into JSON bodies of at most kIndexNowBatch URLs, each starting
 * with a shared head. checkIndexNowKey fetches KEY.txt with an HttpClient configured through
 * useConnection and reports the outcome in words for people and in a reason for engines.
 */
#include "indexnow.h"

#include "core/text.h"
#include "engineblock.h"
#include "exchange.h"
#include "indexnowchoice.h"
#include "net/httpclient.h"
#include "net/urlparts.h"
#include "submissionrun.h"

#include <sstream>
#include <unordered_set>
#include <utility>

namespace lodestar {

namespace {

// A key file holds the key and perhaps a line break; anything much longer is not a key file.
constexpr std::uint64_t kKeyFileLimit = 1024;

std::string trimmedKeyFile(std::string text) {
    // Removing the mark before trimming lets a key file saved with one still compare equal to the
    // key.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3); // a UTF-8 byte order mark
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // "  abc\r\n" becomes "abc", and text that is all blanks becomes empty.
    return text.substr(first, last - first + 1);
}

} // namespace

bool anyIndexNowEngine(const EngineDatabase& db, const Lines& engines) {
    for (const auto& engine : engines)
        if (db.isIndexNowEngine(engine)) return true;
    return false;
}

bool isIndexNowKey(std::string_view key) {
    if (key.size() < 8 || key.size() > 128) return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

SitePages pagesOfSite(const SitePages& pages, const std::string& siteUrl) {
    const auto site = splitUrl(siteUrl);
    SitePages out;
    // With no usable site address nothing is returned; a page whose own address cannot be split is
    // left out.
    if (!site) return out;
    for (const auto& page : pages)
        if (const auto parts = splitUrl(page.url); parts && parts->host == site->host) out.push_back(page);
    return out;
}

std::string percentEncodedUrl(std::string_view url, bool controls) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size();) {
        const auto c = static_cast<unsigned char>(url[i]);
        // A length of 0 marks a byte that begins no valid UTF-8 character; such a byte, or with
        // controls any byte at or below 0x20 or equal to 0x7F, is written as %XX one byte at a
        // time, so a lone 0xE9 becomes "%E9" and a space "%20".
        const size_t length = utf8CharacterAt(url, i);
        if (length > 0 && !(controls && (c <= 0x20 || c == 0x7F))) {
            out.append(url.substr(i, length));
            i += length;
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
        ++i;
    }
    return out;
}

std::optional<LastPass> lastPassOf(const std::string* dateText, const std::string* passTime) {
    const auto day = dateText ? parseDate(*dateText) : std::nullopt;
    if (!day) return std::nullopt;
    LastPass pass{*day, std::nullopt};
    // The time is kept only when it has a UTC moment that falls on the same local day as the date
    // list's day.
    if (const auto time = passTime ? parseW3cTime(*passTime) : std::nullopt; time && time->utc)
        if (localDay(*time->utc) == *day) pass.time = time->utc;
    return pass;
}

bool changedSince(std::string_view lastmod, const LastPass& pass) {
    const auto changed = parseW3cTime(lastmod);
    if (!changed) return true;
    if (changed->utc && pass.time) {
        // The pass time is rounded down to its whole second, and the double modulo keeps the
        // remainder non-negative for times before the epoch; a change within that second therefore
        // counts as changed.
        const UtcTime secondOfPass = *pass.time - ((*pass.time % kUtcSecond) + kUtcSecond) % kUtcSecond;
        return *changed->utc >= secondOfPass;
    }
    // When either side has only a day, a change on the pass day itself still counts as changed.
    return changed->day >= pass.day;
}

bool removedSince(std::string_view removed, const LastPass& pass) {
    const auto when = parseW3cTime(removed);
    // A removal without a readable moment is not told.
    if (!when || !when->utc) return false;
    return pass.time ? *when->utc >= *pass.time : localDay(*when->utc) >= pass.day;
}

std::vector<std::string> indexNowUrls(const std::string& siteUrl, const SitePages& pages,
                                      const std::optional<LastPass>& lastPass,
                                      std::vector<std::string>* unsendable) {
    IndexNowChoice choice(siteUrl, lastPass, unsendable);
    std::vector<std::string> urls;
    std::unordered_set<std::string> seen;
    // On a first pass the site URL goes first and is marked seen, so a page with the same URL is
    // not repeated.
    if (choice.firstPass()) {
        urls.push_back(choice.site());
        seen.insert(choice.site());
    }
    std::string url;
    for (const auto& page : pages)
        if (choice.choose(page.url, page.lastmod, page.removed, url) && seen.insert(url).second)
            urls.push_back(url);
    return urls;
}

std::string jsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

void appendJsonString(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    // The text between the characters to escape goes in whole: most addresses have none.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '"' && c != '\\' && c >= 0x20) continue;
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Appends the plain rest after the last escape, which is the whole text when nothing was
    // escaped.
    out.append(text.substr(plain));
    out += '"';
}

IndexNowBodyWriter::IndexNowBodyWriter(const std::string& siteUrl, const std::string& key) {
    const auto site = splitUrl(siteUrl);
    const std::string host = site ? site->host : std::string();
    // keyLocation is the origin, "/", the key and ".txt", the same address that checkIndexNowKey
    // fetches.
    head_ = "{\"host\":" + jsonString(host) + ",\"key\":" + jsonString(key) +
            ",\"keyLocation\":" + jsonString((site ? originOf(*site) : std::string()) + "/" + key + ".txt") +
            ",\"urlList\":[";
}

std::string& IndexNowBodyWriter::nextEntry() {
    // Counts 0, 10000, 20000 and so on start a new body, and every other URL is preceded by a
    // comma; the 10001st URL closes the first body with "]}" and opens the second.
    if (count_++ % kIndexNowBatch != 0) return bodies_.back() += ',';
    size_t room = head_.size();
    if (!bodies_.empty()) {
        bodies_.back() += "]}";
        // A body is about as long as the one before: made that large at once, it is not copied as it grows.
        room = bodies_.back().size();
    }
    bodies_.push_back(head_);
    bodies_.back().reserve(room);
    return bodies_.back();
}

void IndexNowBodyWriter::add(std::string_view url) {
    appendJsonString(nextEntry(), url);
}

void IndexNowBodyWriter::addPlain(std::string_view url) {
    nextEntry().append(1, '"').append(url).append(1, '"');
}

Lines IndexNowBodyWriter::take() {
    // With no URLs added there are no bodies at all, not an empty list.
    if (!bodies_.empty()) bodies_.back() += "]}";
    count_ = 0;
    // exchange leaves bodies_ empty, so together with the reset count the writer can be used
    // again.
    return std::exchange(bodies_, {});
}

Lines indexNowBodies(const std::string& siteUrl, const std::string& key, const std::vector<std::string>& urls) {
    IndexNowBodyWriter bodies(siteUrl, key);
    for (const auto& url : urls)
        bodies.add(url);
    return bodies.take();
}

KeyCheck checkIndexNowKey(const std::string& siteUrl, const std::string& key,
                          const ConnectionSettings& connection) {
    // "The IndexNow key file ... cannot be read" for a person, "the key file ..." for a refused engine.
    const auto fault = [](const std::string& what) {
        // The text for people is capitalised; the reason given to engines starts in lower case.
        return KeyCheck{false, "The IndexNow " + what, "the " + what};
    };
    if (!isIndexNowKey(key))
        return fault("key (the profile's password) is malformed: it must be 8 to 128 letters, digits or \"-\"");
    const auto site = splitUrl(siteUrl);
    if (!site)
        return {false, "The site URL \"" + siteUrl + "\" is no http or https address",
                "the site URL \"" + siteUrl + "\" is no http or https address"};
    const std::string keyUrl = originOf(*site) + "/" + key + ".txt";
    HttpClient client;
    client.url = keyUrl;
    useConnection(client, connection);
    std::ostringstream body;
    client.rcvdStream = &body;
    // The body is read to no more than kKeyFileLimit bytes, and bodyCut later tells whether the
    // file was longer than that.
    client.maxBody = kKeyFileLimit;
    client.cutBody = true;
    // Compares the host of the address finally reached after redirects with the site's host.
    const auto elsewhere = [&]() -> std::optional<std::string> {
        const auto last = splitUrl(client.effectiveUrl());
        if (last && last->host != site->host) return last->host;
        return std::nullopt;
    };
    try {
        client.get();
    } catch (const HttpError& e) {
        // It is checked on failure too, so a failure on another host is reported as a redirect
        // rather than as a read error.
        if (const auto host = elsewhere())
            return fault("key file " + keyUrl + " redirects to another host: " + *host);
        return fault("key file " + keyUrl +
                     " cannot be read: " + failureForPeople(failureText(e.statusCode(), e.reasonPhrase())));
    }
    if (const auto host = elsewhere()) return fault("key file " + keyUrl + " redirects to another host: " + *host);
    if (client.bodyCut()) return fault("key file " + keyUrl + " holds more than the key");
    // After trimming the comparison is exact and case-sensitive.
    if (trimmedKeyFile(body.str()) != key) return fault("key file " + keyUrl + " does not hold the key");
    return {true, "The IndexNow key file " + keyUrl + " holds the key"};
}

} // namespace lodestar
