#pragma once
#include "builderdatabase.h"
#include "core/datetext.h"
#include "submit/engineturn.h"
#include "submit/requestbuilder.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The Engine Builder's test submission of one engine: its request built from the builder database and
// the main window's profile, sent as a run sends it (one engine's turn), and what came back kept in the
// capture folder ("Saved/" in the project's folder) as a request file and a capture file named after
// the engine, and shown to the person who judges it.

// The name an engine's files get: "/", "\", ".." and control characters become "_", so no engine name
// leads out of the capture folder; at most 200 bytes, cut between characters.
std::string captureName(std::string_view engine);
// The request file (name + ".txt") and the capture file (name + ".html") of an engine.
std::filesystem::path requestFile(const std::filesystem::path& folder, std::string_view engine);
std::filesystem::path captureFile(const std::filesystem::path& folder, std::string_view engine);

// The inputs of an engine's test request: its block from the builder database; the main window's
// profile, ticked categories and date list; `category`, the position chosen among the engine's own
// categories (siteCategories of its block), taken as a run takes the site's choice, so a test and a run
// with the same choice build the same request. `profile` and `categories` must outlive the inputs.
RequestInputs testRequestInputs(const BuilderDatabase& db, const std::string& engine, const Profile& profile,
                                const Lines& categories, const Lines& dateList, const Date& today,
                                std::optional<int> category);

// Whether a test of the engine whose block this is needs one of its own categories chosen: its data
// line sends "$CATF1$" or "$CATF2$" and its block offers categories to choose from.
bool needsCategory(const Lines& block);

// How one engine's test ended, for the list a person judges it from.
struct TestResult {
    enum class Outcome {
        Sent,    // the submission was sent and answered: `answer` holds the answer
        Failed,  // it could not be built, or a request of its turn failed
        Refused, // the profile breaks one of the engine's rules; nothing was sent
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;     // the last answer's status; 0 when none came
    std::string reason; // the verdict on the answer, or why it failed or was refused
    long long milliseconds = 0;
    Lines capture;         // what the capture file holds
    std::string answer;    // the last answer's body (to the turn's answer limit) when one came
    std::string answerUrl; // where it came from, after redirects
    std::string contentType;
    std::string submitPage; // the submit page as the turn fetched it ($FRESH$, $LOGIN$); else empty
};

// Writes what an engine's built request leaves before anything is sent: the request file of a built
// record (nullopt: it is to be sent), the capture file of a refused one (its two lines) or of one that
// cannot be built ("Failed : " and why), whose result it returns. Throws Error when a file cannot be
// written.
std::optional<TestResult> keepTestOutcome(const std::filesystem::path& folder, const std::string& engine,
                                          const RequestOutcome& outcome);

// The capture file's lines after an answer: each header line after "Hdr> ", then the body's lines.
Lines answerCapture(const std::vector<std::string>& header, std::string_view body);
// After a request that failed: "Failed : " and the reason.
Lines failureCapture(std::string_view reason);

// One engine's test submission on its way: the built test record sent as one engine's turn, as a run
// sends it (its login, its form fetched afresh, its answer judged) but never through a proxy.
class TestSubmission {
public:
    // Throws Error for a record too short to send. `userAgent` empty: the default one.
    TestSubmission(const Lines& record, int timeoutSeconds, const std::string& userAgent = {});

    // Runs the turn on the calling thread; no request starts once `stopped` is set.
    TestResult run(const std::atomic<bool>& stopped);
    // Cuts the request in progress short; may be called from another thread while run() goes on.
    void abort();

private:
    Lines record_; // the test record with "None" for the proxy lines it never has
    EngineTurn turn_;
};

} // namespace lodestar
