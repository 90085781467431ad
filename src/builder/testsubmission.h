#pragma once
#include "builderdatabase.h"
#include "core/datetext.h"
#include "submit/requestbuilder.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

class HttpClient;

// The Engine Builder's test submission of one engine: its request built from the builder database
// and the main window's project, sent on its own, and what came back kept in the capture folder
// ("Saved/" in the project's folder) as a request file and a capture file named after the engine.

// Of an answer's body a capture keeps this much; the rest is dropped, so an engine cannot fill the disk.
inline constexpr size_t kCaptureBodyLimit = size_t{5} << 20;

// The name an engine's files get: "/", "\", ".." and control characters become "_", so no engine name
// leads out of the capture folder; at most 200 bytes, cut between characters.
std::string captureName(std::string_view engine);
// The request file (name + ".txt") and the capture file (name + ".html") of an engine.
std::filesystem::path requestFile(const std::filesystem::path& folder, std::string_view engine);
std::filesystem::path captureFile(const std::filesystem::path& folder, std::string_view engine);

// The inputs of an engine's test request: its block from the builder database; the main window's
// profile, ticked categories and date list; the category chosen in the main window's list.
// `profile` and `categories` must outlive the inputs.
RequestInputs testRequestInputs(const BuilderDatabase& db, const std::string& engine, const Profile& profile,
                                const Lines& categories, const Lines& dateList, const Date& today,
                                TestVariant variant);

// Writes what an engine's built request leaves before anything is sent: the request file of a built
// record (true: it is to be sent), the capture file of a refused one (its two lines) or of one that
// cannot be built ("Failed : " and why). Throws Error when a file cannot be written.
bool keepTestOutcome(const std::filesystem::path& folder, const std::string& engine,
                     const RequestOutcome& outcome);

// The capture file's lines after an answer: each header line after "Hdr> ", then the body's lines,
// and when the body was cut at kCaptureBodyLimit a last line saying so.
Lines answerCapture(const std::vector<std::string>& header, std::string_view body, bool cut);
// After a request that failed: "Failed : " and the reason.
Lines failureCapture(std::string_view reason);

// Sends a built test record: a POST of line 4 to line 3 when it has "$POST$", then a GET of line 3,
// "?" and line 4 when it has "$GET$", each without a proxy and aborted after `timeoutSeconds` (0:
// never). The capture of the last request sent; empty when the record has neither marker. No request
// starts once `stopped` is set. Another thread may abort `client` meanwhile.
Lines sendTestRecord(HttpClient& client, const Lines& record, int timeoutSeconds,
                     const std::atomic<bool>& stopped);

} // namespace lodestar
