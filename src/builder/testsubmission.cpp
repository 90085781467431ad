/*
 * Names, writes and runs an engine's test submission. captureName turns an engine name into the
 * base of its request (.txt) and capture (.html) files. testRequestInputs gathers what the request
 * builder needs, and keepTestOutcome files a built, refused or skipped request before anything is
 * sent. TestSubmission then sends the built record as one engine turn, one request at a time,
 * checking the stop flag between requests. It collects status, verdict, timing, submit page and
 * capture into a TestResult.
 */
#include "testsubmission.h"

#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/pairs.h"
#include "core/text.h"
#include "net/httpclient.h"
#include "submit/engineblock.h"
#include "submit/enginedetails.h"

#include <chrono>

namespace lodestar {

namespace {

// Byte limit for a capture name. The cut in captureName steps back from it to a character
// boundary.
constexpr size_t kNameLimit = 200;

std::filesystem::path fileOf(const std::filesystem::path& folder, std::string_view engine, const char* extension) {
    return folder / (captureName(engine) + extension);
}

// A test record ends with its block: "None" stands for the proxy lines it never has, so the turn reads
// it as a run's record sent without a proxy.
Lines withoutProxy(Lines record) {
    // The record is taken by value, so the caller's copy keeps its original lines.
    record.emplace_back("None");
    return record;
}

} // namespace

std::string captureName(std::string_view engine) {
    std::string name;
    for (size_t i = 0; i < engine.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(engine[i]);
        // Each ".." is consumed whole as "__", so "a...b" becomes "a__.b" and the third dot stays.
        const bool dots = c == '.' && i + 1 < engine.size() && engine[i + 1] == '.';
        if (dots) {
            name += "__";
            ++i;
        } else {
            // Bytes 0x80 and above pass unchanged, so UTF-8 names keep their characters.
            name += (c < 0x20 || c == 0x7F || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
        }
    }
    if (name.size() > kNameLimit) {
        size_t cut = kNameLimit;
        // Backs off while name[cut] is a UTF-8 continuation byte (10xxxxxx), so the resize never
        // leaves half a character. name[cut] exists because the size exceeds kNameLimit.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

std::filesystem::path requestFile(const std::filesystem::path& folder, std::string_view engine) {
    return fileOf(folder, engine, ".txt");
}

std::filesystem::path captureFile(const std::filesystem::path& folder, std::string_view engine) {
    return fileOf(folder, engine, ".html");
}

RequestInputs testRequestInputs(const BuilderDatabase& db, const std::string& engine, const Profile& profile,
                                const Lines& categories, const Lines& dateList, const Date& today,
                                std::optional<int> category) {
    RequestInputs in;
    in.block = db.engineBlock(engine);
    in.profile = &profile;
    in.selectedCategories = &categories;
    // With no category chosen, siteChoice is left unset.
    if (category) in.siteChoice = std::to_string(*category);
    // A last date is set only when the date list has an entry for this engine.
    if (const std::string* date = pairValue(dateList, engine)) in.lastDate = *date;
    in.today = today;
    in.test = TestVariant{};
    return in;
}

bool needsCategory(const Lines& block) {
    const std::string data = blockLine(block, 4);
    for (const std::string_view marker : {"$CATF1$", "$CATF2$"})
        if (data.find(marker) != std::string::npos && hasMarker(blockRules(block), marker))
            return !siteCategories(block).empty();
    return false;
}

std::optional<TestResult> keepTestOutcome(const std::filesystem::path& folder, const std::string& engine,
                                          const RequestOutcome& outcome) {
    TestResult result;
    result.reason = outcome.reason;
    // Only a built record writes the request file and returns nullopt. Refused and skipped ones
    // write the capture file and return their result.
    switch (outcome.kind) {
    case RequestOutcome::Kind::Built:
        writeLinesFile(requestFile(folder, engine), outcome.record);
        return std::nullopt;
    case RequestOutcome::Kind::Refused:
        result.outcome = TestResult::Outcome::Refused;
        result.capture = outcome.record;
        break;
    case RequestOutcome::Kind::Skipped:
        // The outcome stays Failed, its default.
        result.capture = failureCapture(outcome.reason);
        break;
    }
    writeLinesFile(captureFile(folder, engine), result.capture);
    return result;
}

Lines answerCapture(const std::vector<std::string>& header, std::string_view body) {
    Lines lines;
    for (const auto& line : header)
        lines.push_back("Hdr> " + line);
    forEachLine(body, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

Lines failureCapture(std::string_view reason) {
    return {"Failed : " + std::string(reason)};
}

TestSubmission::TestSubmission(const Lines& record, int timeoutSeconds, const std::string& userAgent)
    : record_(withoutProxy(record))
    , turn_(record_, timeoutSeconds, userAgent) {}

void TestSubmission::abort() {
    turn_.client().abort();
}

TestResult TestSubmission::run(const std::atomic<bool>& stopped) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<TurnStep>& steps = turn_.steps();
    HttpClient& client = turn_.client();
    TestResult result;
    size_t requests = 0;
    bool over = false, answered = false, post = false;
    for (;;) {
        // next reports through `post` whether the coming request is a POST. Its false is the only
        // way `over` becomes true.
        if (!turn_.next(post)) {
            over = true;
            break;
        }
        // The stop is checked after next, so a stop when no request is left still counts as a
        // finished turn.
        if (stopped) break;
        answered = post ? client.tryPost() : client.tryGet();
        turn_.ended(answered);
        // Each request is the next step until one fails, which ends the turn.
        if (answered && requests < steps.size() && steps[requests].kind == TurnStep::Kind::SubmitPage)
            result.submitPage = turn_.lastBody();
        ++requests;
    }
    result.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const ExchangeResult& ended = turn_.result();
    if (!over) {
        // Stopped between two requests, where an abort does not reach.
        result.status = 404;
        result.reason = kAbortedReason;
    } else if (ended.kind == ExchangeResult::Kind::NotSent) {
        result.reason = "its record has neither \"$GET$\" nor \"$POST$\"";
    } else {
        result.status = ended.status;
        result.reason = ended.kind == ExchangeResult::Kind::Passed ? "Passed" : ended.reason;
        // Sent: the submission itself, the turn's last step, was answered.
        if (answered && requests == steps.size()) result.outcome = TestResult::Outcome::Sent;
    }
    if (over && answered) {
        result.answer = turn_.lastBody();
        // Falls back to the requested URL when the client recorded no effective one.
        result.answerUrl = client.effectiveUrl().empty() ? client.url : client.effectiveUrl();
        result.contentType = client.headerValue("Content-Type");
        result.capture = answerCapture(client.rcvdHeader(), result.answer);
    } else {
        // Taken when the turn was stopped or its last request went unanswered.
        result.capture = failureCapture(result.reason);
    }
    return result;
}

} // namespace lodestar
