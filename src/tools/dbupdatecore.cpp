/*
 * Fetches the update server's list, picks names and URLs from it, downloads each chosen database
 * with progress reports, and installs it only after it has been checked in memory. The list is
 * read as pairs of lines, a name followed by its URL; fetchUpdateList gives the list,
 * updateListNames and downloadUrls read it, and downloadDatabases calls downloadDatabase then
 * installDatabase for each URL. Every request sets up the shared HttpClient through
 * PreparedClient, which undoes that setup when the request returns or throws.
 */
#include "dbupdatecore.h"

#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"
#include "repeatingtimer.h"

#include <charconv>
#include <sstream>

namespace lodestar {

namespace {

// Points the client at `url` with the account and the proxy, its answer going into `buffer`. The
// client outlives the call, so the destructor takes back every pointer into the caller's frame.
class PreparedClient {
public:
    PreparedClient(HttpClient& client, const UpdateAccess& access, const std::string& url, std::ostream& buffer,
                   std::uint64_t limit)
        : client_(client) {
        client.url = url;
        client.username = access.user;
        client.password = access.password;
        client.proxy = access.connection.useProxy ? access.connection.server : std::string();
        client.proxyPort = access.connection.port;
        client.timeout = 0; // Cancel, not a clock, ends a download
        client.rcvdStream = &buffer;
        client.maxBody = limit;
    }
    // The callbacks are cleared as well because downloadDatabase's lambdas capture its locals by
    // reference; left set, a later get on the same client would call into a frame that is gone.
    ~PreparedClient() {
        client_.rcvdStream = nullptr;
        client_.maxBody = 0;
        client_.onHeaderEnd = nullptr;
        client_.onDocData = nullptr;
    }
    PreparedClient(const PreparedClient&) = delete;
    PreparedClient& operator=(const PreparedClient&) = delete;

private:
    HttpClient& client_;
};

} // namespace

UpdateList fetchUpdateList(HttpClient& client, const UpdateAccess& access, const std::string& url,
                           std::function<void()> listTimedOut, std::chrono::milliseconds interval) {
    std::ostringstream buffer;
    PreparedClient prepared(client, access, url, buffer, kUpdateListLimit);
    try {
        RepeatingTimer timer(interval, std::move(listTimedOut));
        client.get();
    } catch (const HttpError& e) {
        // On failure whatever part of the answer reached the buffer is dropped; the list comes
        // back empty with the message.
        return {{}, kListFailed + e.reasonText()};
    }
    return {splitLines(buffer.str()), {}};
}

Lines updateListNames(const Lines& list) {
    Lines names;
    // For {A, urlA, B} the names are {A, B}: a name on the last line is still listed, though
    // downloadUrls finds no URL for it.
    for (size_t i = 0; i < list.size(); i += 2)
        names.push_back(list[i]);
    return names;
}

Lines downloadUrls(const Lines& list, const Lines& tickedNames) {
    Lines urls;
    for (const auto& name : tickedNames) {
        const int at = findMarker(list, name);
        // A name not found (negative index) or found on the last line gives no URL and is skipped,
        // so urls can be shorter than tickedNames.
        if (at >= 0 && static_cast<size_t>(at) + 1 < list.size())
            urls.push_back(list[static_cast<size_t>(at) + 1]);
    }
    return urls;
}

std::optional<std::uint64_t> contentLength(const std::vector<std::string>& header) {
    static constexpr std::string_view kName = "content-length: ";
    std::optional<std::uint64_t> length;
    for (const auto& line : header) {
        // The lower-cased copy only locates the name; the digits are read from the original line
        // at the same offset, which ASCII lower-casing keeps unchanged.
        const size_t at = toLowerAscii(line).find(kName);
        if (at == std::string::npos) continue;
        std::string_view number = std::string_view(line).substr(at + kName.size());
        while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
            number.remove_suffix(1);
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // "Content-Length: 1234 \t" gives 1234; an empty or non-numeric value is ignored, and a
        // later valid line overrides an earlier one.
        if (ec == std::errc() && end == number.data() + number.size() && !number.empty()) length = value;
    }
    return length;
}

std::string downloadDatabase(HttpClient& client, const UpdateAccess& access, const std::string& url,
                             const DownloadProgress& progress, std::uint64_t limit) {
    std::ostringstream buffer;
    PreparedClient prepared(client, access, url, buffer, limit);
    client.onHeaderEnd = [&] {
        if (progress.setPosition) progress.setPosition(0);
        if (const auto length = contentLength(client.rcvdHeader()); length && progress.setMaximum)
            progress.setMaximum(*length);
    };
    client.onDocData = [&](std::uint64_t received) {
        if (progress.setPosition) progress.setPosition(received);
    };
    client.get();
    // The rvalue str() moves the text out instead of copying a file that may be large.
    return std::move(buffer).str();
}

EngineDatabase installDatabase(const std::filesystem::path& home, std::string_view cipherText,
                               const std::string& source) {
    std::string fault;
    try {
        EngineDatabase downloaded;
        // Deciphering and checking happen in memory, so nothing is written for a bad file.
        downloaded.setText(decipherDatabase(std::string(cipherText), source));
        fault = downloaded.layoutFault();
    } catch (const Error& e) {
        // What the user needs first; the cipher's detail after it, for whoever looks into it.
        throw DatabaseRefused(source + " is not a Lodestar engine database. " + e.what());
    }
    // Checked outside the try: DatabaseRefused is an Error, and thrown inside it would be caught
    // and rewrapped as "not a Lodestar engine database".
    if (!fault.empty()) throw DatabaseRefused("The engine database " + source + " cannot be used: " + fault);
    // The text is stored enciphered as downloaded, then loaded back from disk, so the database
    // returned is the one DB.ini now holds.
    writeFileAtomic(home / "DB.ini", cipherText);
    EngineDatabase db;
    db.load(home);
    return db;
}

void downloadDatabases(HttpClient& client, const UpdateAccess& access, const Lines& urls,
                       const std::filesystem::path& home, const UpdateHooks& hooks) {
    const auto fail = [&](const std::string& message) {
        if (hooks.failed) hooks.failed(message);
    };
    for (const auto& url : urls) {
        if (hooks.downloadStarts) hooks.downloadStarts(url);
        std::string cipherText, failure;
        bool stop = false;
        try {
            cipherText = downloadDatabase(client, access, url, hooks.progress);
        } catch (const HttpError& e) {
            failure = kDownloadFailed + e.reasonText();
        } catch (const std::exception&) {
            stop = true;
        }
        // Runs before either outcome is handled, so Progress closes on success, on failure and on
        // stop alike.
        if (hooks.downloadEnds) hooks.downloadEnds();
        if (stop) {
            fail(kUpdateStopped);
            break;
        }
        if (!failure.empty()) {
            fail(failure);
            continue;
        }
        try {
            EngineDatabase db = installDatabase(home, cipherText, url);
            if (hooks.installed) hooks.installed(std::move(db));
        } catch (const DatabaseRefused& e) {
            fail(kDownloadFailed + std::string(e.what()));
        } catch (const std::exception&) {
            fail(kUpdateStopped);
            break;
        }
    }
    if (hooks.progress.setPosition) hooks.progress.setPosition(0);
}

} // namespace lodestar
