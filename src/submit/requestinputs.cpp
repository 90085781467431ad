/*
 * Assembles the request builder's inputs for one engine and builds that engine's record in a run.
 * The project overload looks up the engine's block, category choice, date and last pass time, then
 * delegates to the explicit overload. Each `buildRunRecord` attaches plain or packed pages before
 * a shared step builds the request and notes IndexNow outcomes in `RunResults`.
 */
#include "requestinputs.h"

#include "core/pairs.h"
#include "indexnow.h"

namespace lodestar {

namespace {

// Copies the pointed-to string so the inputs own it; a null pointer gives an empty optional, which
// stays distinct from an empty string.
std::optional<std::string> valueOf(const std::string* value) {
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

} // namespace

RequestInputs requestInputs(Lines block, const Profile& profile, const Lines& categories,
                            const std::string* siteChoice, const std::string* lastDate,
                            const ConnectionSettings& proxy, const Date& today) {
    RequestInputs in;
    in.block = std::move(block);
    in.profile = &profile;
    in.selectedCategories = &categories;
    in.siteChoice = valueOf(siteChoice);
    in.lastDate = valueOf(lastDate);
    in.proxy = proxy;
    in.today = today;
    return in;
}

RequestInputs requestInputs(const EngineDatabase& db, const ProjectState& state, const Lines& categories,
                            const std::string& engine, const ConnectionSettings& proxy, const Date& today) {
    RequestInputs in =
        requestInputs(db.engineBlock(engine), state.profile, categories, pairValue(state.siteChoices, engine),
                      pairValue(state.dateList, engine), proxy, today);
    // Only this overload sets the last pass time; inputs built by the explicit overload leave it
    // empty.
    in.lastPassTime = valueOf(pairValue(state.passTimes, engine));
    return in;
}

namespace {

RequestOutcome buildNoted(RequestInputs&& inputs, RunResults& results, const std::string& engine) {
    RequestOutcome outcome = buildRequest(std::move(inputs));
    // A zero count notes nothing, so `pass` for this engine later adds no IndexNow line and stamps
    // no pass time.
    if (outcome.indexNowUrls) results.noteIndexNowUrls(engine, outcome.indexNowUrls, outcome.indexNowUnsendable);
    // Only this one refusal reason is noted in the log; any other refusal leaves `results`
    // untouched here.
    if (outcome.kind == RequestOutcome::Kind::Refused && outcome.reason == kNothingChanged)
        results.noteNothingChanged(engine);
    return outcome;
}

} // namespace

RequestOutcome buildRunRecord(RequestInputs inputs, const SitePages& pages, RunResults& results,
                              const std::string& engine) {
    inputs.pages = &pages;
    return buildNoted(std::move(inputs), results, engine);
}

RequestOutcome buildRunRecord(RequestInputs inputs, const PackedPages& pages, RunResults& results,
                              const std::string& engine) {
    inputs.packedPages = &pages;
    return buildNoted(std::move(inputs), results, engine);
}

} // namespace lodestar
