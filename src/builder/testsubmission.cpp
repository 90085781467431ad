#include "testsubmission.h"

#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/pairs.h"
#include "core/text.h"
#include "net/httpclient.h"
#include "submit/engineturn.h"

#include <sstream>

namespace lodestar {

namespace {

constexpr size_t kNameLimit = 200;

std::filesystem::path fileOf(const std::filesystem::path& folder, std::string_view engine, const char* extension) {
    return folder / (captureName(engine) + extension);
}

// One request of a test, its answer or failure as capture lines.
Lines exchange(HttpClient& client, bool post) {
    std::ostringstream body;
    client.rcvdStream = &body;
    Lines capture;
    try {
        post ? client.post() : client.get();
        capture = answerCapture(client.rcvdHeader(), body.str(), client.bodyCut());
    } catch (const HttpError& e) {
        capture = failureCapture(e.reasonText());
    }
    client.rcvdStream = nullptr;
    return capture;
}

} // namespace

std::string captureName(std::string_view engine) {
    std::string name;
    for (size_t i = 0; i < engine.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(engine[i]);
        const bool dots = c == '.' && i + 1 < engine.size() && engine[i + 1] == '.';
        if (dots) {
            name += "__";
            ++i;
        } else {
            name += (c < 0x20 || c == 0x7F || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
        }
    }
    if (name.size() > kNameLimit) {
        size_t cut = kNameLimit;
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
                                TestVariant variant) {
    RequestInputs in;
    in.block = db.engineBlock(engine);
    in.profile = &profile;
    in.selectedCategories = &categories;
    if (const std::string* date = pairValue(dateList, engine)) in.lastDate = *date;
    in.today = today;
    in.test = std::move(variant);
    return in;
}

bool keepTestOutcome(const std::filesystem::path& folder, const std::string& engine,
                     const RequestOutcome& outcome) {
    switch (outcome.kind) {
    case RequestOutcome::Kind::Built:
        writeLinesFile(requestFile(folder, engine), outcome.record);
        return true;
    case RequestOutcome::Kind::Refused:
        writeLinesFile(captureFile(folder, engine), outcome.record);
        return false;
    case RequestOutcome::Kind::Skipped:
        writeLinesFile(captureFile(folder, engine), failureCapture(outcome.reason));
        return false;
    }
    return false;
}

Lines answerCapture(const std::vector<std::string>& header, std::string_view body, bool cut) {
    Lines lines;
    for (const auto& line : header)
        lines.push_back("Hdr> " + line);
    forEachLine(body, [&](std::string_view line) { lines.emplace_back(line); });
    if (cut)
        lines.push_back("[Lodestar kept the first " + std::to_string(kCaptureBodyLimit) +
                        " bytes of this answer; the rest was dropped.]");
    return lines;
}

Lines failureCapture(std::string_view reason) {
    return {"Failed : " + std::string(reason)};
}

Lines sendTestRecord(HttpClient& client, const Lines& record, int timeoutSeconds,
                     const std::atomic<bool>& stopped) {
    if (record.size() < 5) throw Error("a test record needs at least five lines");
    client.proxy.clear();
    client.timeout = timeoutSeconds;
    client.maxBody = kCaptureBodyLimit;
    client.cutBody = true;
    // Sent as the run sends it, so a server that checks these answers the test as it will answer the run.
    useEngineHeaders(client, record, {});
    Lines capture;
    if (findMarker(record, "$POST$") >= 0 && !stopped) {
        client.url = record[3];
        client.sendStream = record[4];
        capture = exchange(client, true);
    }
    if (findMarker(record, "$GET$") >= 0 && !stopped) {
        client.url = record[3] + "?" + record[4];
        client.sendStream.clear();
        capture = exchange(client, false);
    }
    return capture;
}

} // namespace lodestar
