#pragma once
#include "core/error.h"
#include "core/files.h"
#include "core/lines.h"
#include "data/enginedb.h"
#include "data/settings.h"
#include "net/httpclient.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The messages of the database update.
inline constexpr const char* kListTimedOut = "Connection timed out.";
inline constexpr const char* kListFailed = "Failed: ";
inline constexpr const char* kDownloadFailed = "Reason Failed: ";
inline constexpr const char* kUpdateStopped = "Please make sure connected to Internet";
inline constexpr const char* kCheckNewSites =
    "Please check to make sure you have all categories chosen for new sites.";

// While the update list is pending, kListTimedOut is due every minute; the request goes on.
inline constexpr std::chrono::milliseconds kListTimerInterval{60000};

// The most the update server's answers may hold: the list is a few names and addresses, and a
// database larger than the program reads at start could not be used.
inline constexpr std::uint64_t kUpdateListLimit = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kDatabaseDownloadLimit = kReadLimit;

// The account on the update server and the proxy used when "Use Proxy" is on.
struct UpdateAccess {
    std::string user;
    std::string password;
    ConnectionSettings connection;
};

// "Connect": the stored update list, or the error message ("Failed: " and the reason) with an empty
// list; a list longer than kUpdateListLimit bytes is such a failure. Blocks; `listTimedOut` is called on a thread
// of its own every `interval` while the request is pending (it may Abort the client; the request is not cut short
// otherwise).
struct UpdateList {
    Lines lines;
    std::string error;
};
UpdateList fetchUpdateList(HttpClient& client, const UpdateAccess& access, const std::string& url,
                           std::function<void()> listTimedOut,
                           std::chrono::milliseconds interval = kListTimerInterval);

// The names the window lists: lines 0, 2, 4, ... of the update list.
Lines updateListNames(const Lines& list);
// The URLs of the ticked names, in the order given: for each name the line after the first line of
// the list equal to it ignoring case; a name without a following line gives nothing.
Lines downloadUrls(const Lines& list, const Lines& tickedNames);

// The number after "Content-Length: " in the answer's header lines (the name compared ignoring case,
// as HTTP/2 sends it lower-cased).
std::optional<std::uint64_t> contentLength(const std::vector<std::string>& header);

// The "Progress" window's bar. Called on the thread that downloads.
struct DownloadProgress {
    std::function<void(std::uint64_t)> setMaximum;
    std::function<void(std::uint64_t)> setPosition;
};

// GETs one database file into memory: at the end of the answer's header the bar goes to 0 and its
// maximum to the Content-Length, then follows the bytes received. Throws HttpError on a failed
// or aborted request (HttpClient::abort from any thread), and on a file larger than `limit` bytes.
std::string downloadDatabase(HttpClient& client, const UpdateAccess& access, const std::string& url,
                             const DownloadProgress& progress, std::uint64_t limit = kDatabaseDownloadLimit);

// A downloaded file that does not decipher into a usable engine database.
class DatabaseRefused : public Error {
public:
    using Error::Error;
};

// Installs a downloaded enciphered database as home/DB.ini and loads it as at start-up. A file that
// does not decipher into a usable engine database is refused with DatabaseRefused before anything
// is written, and DB.ini is replaced atomically, so a bad download never touches the database in use.
// `source` names the download in messages. Throws Error when writing or loading fails.
EngineDatabase installDatabase(const std::filesystem::path& home, std::string_view cipherText,
                               const std::string& source);

// What "Download Now" reports. All calls come on the thread that runs downloadDatabases.
struct UpdateHooks {
    DownloadProgress progress;
    std::function<void(const std::string& url)> downloadStarts; // show "Progress"
    std::function<void()> downloadEnds;                         // close "Progress"
    // A database was installed: make it the one in use and rebuild the lists derived from it, keeping
    // the open project's ticks and site category choices (a new site has none), then the user is told
    // kCheckNewSites.
    std::function<void(EngineDatabase)> installed;
    // An error message: "Reason Failed: " and the reason (the next URL follows), or kUpdateStopped
    // (the remaining downloads are skipped).
    std::function<void(const std::string&)> failed;
};

// "Download Now": downloads and installs each URL in turn, so the last one installed is in use.
// A failed, aborted or refused download leaves DB.ini as it was.
void downloadDatabases(HttpClient& client, const UpdateAccess& access, const Lines& urls,
                       const std::filesystem::path& home, const UpdateHooks& hooks);

} // namespace lodestar
