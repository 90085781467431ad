#include "projectrun.h"

#include "core/error.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "indexnowchoice.h"
#include "requestinputs.h"

#include <malloc.h>

namespace lodestar {

ProjectRun::ProjectRun(std::filesystem::path home, std::string name, const EngineDatabase& db, Options options,
                       Report progress, Report note) try
    : home_(std::move(home))
    , name_(std::move(name))
    , runLock_(home_, name_, ProjectLock::Kind::Run)
    , db_(db)
    , options_(std::move(options))
    , progress_(std::move(progress))
    , note_(std::move(note))
    , today_(today())
    , results_(*this, formatDate(today_)) {
    auto opened = openProjectWithOptions(home_, name_, db_, options_);
    state_ = std::move(opened.state);
    table_ = std::move(opened.table);
    categories_ = selectedGeneralCategories(state_.treeTicks);
    pages_ = readPackedPages(projectDirectory(home_, name_));
    dates_ = std::make_unique<PairList>(state_.dateList);
    passTimes_ = std::make_unique<PairList>(state_.passTimes);
    ticked_.reserve(state_.checkedEngines.size());
    size_t nameBytes = 0;
    for (size_t i = 0; i < state_.checkedEngines.size(); ++i) {
        ticked_.add(state_.checkedEngines[i], static_cast<uint32_t>(i), tickedAt());
        nameBytes += state_.checkedEngines[i].size();
    }
    unticked_.assign(state_.checkedEngines.size(), false);
    results_.expectPasses(state_.checkedEngines.size(), nameBytes);
    choices_ = std::make_unique<PairList>(state_.siteChoices);
    malloc_trim(0);
} catch (const Error& e) {
    throw ProjectUnusable(e.what());
}

ProjectRun::~ProjectRun() = default;

namespace {

// Records built per turn of the main thread: fewer turns, less waiting between the workers. An
// engine's record depends on nothing another engine's result changes, so building ahead changes
// no record.
constexpr int kBuildAhead = 32;

} // namespace

ProjectRun::Summary ProjectRun::run(int connections, int timeoutSeconds, Exchange exchange) {
    return runWith(connections, timeoutSeconds, std::move(exchange));
}

ProjectRun::Summary ProjectRun::run(int connections, int timeoutSeconds, HttpSending sending) {
    return runWith(connections, timeoutSeconds, sending);
}

template <typename Sending>
ProjectRun::Summary ProjectRun::runWith(int connections, int timeoutSeconds, Sending sending) {
    TaskLoop loop(TaskLoop::Calls::InPlace);
    SubmissionRun run(*this, loop, std::move(sending), kBuildAhead);
    run.setUserAgent(options_.connection.userAgent);
    done_ = false;
    reports_.clear();
    // The ticked list stays as it is until the run is done: only then are passed engines unticked.
    timeout_ = timeoutSeconds;
    run.startOver(state_.checkedEngines, connections, timeoutSeconds);
    loop.runUntil([&] { return done_; });
    if (!endFailure_.empty()) throw Error(endFailure_);
    return results_.summary();
}

RequestOutcome ProjectRun::buildRecord(const std::string& engine) {
    return buildRecordWith(engine, db_.engineBlock(engine));
}

std::vector<Lines> ProjectRun::readAhead(std::span<const std::string> engines) const {
    return db_.engineBlocks(engines); // the database is the caller's, and no one changes it during a run
}

RequestOutcome ProjectRun::buildRecordWith(const std::string& engine, Lines block) {
    // From the database's index: no copy of the block's rules for every engine of the run.
    const bool indexNow = keyCheck_ && db_.isIndexNowEngine(engine);
    RequestInputs inputs = requestInputs(std::move(block), state_.profile, categories_, choices_->find(engine),
                                         dates_->find(engine), options_.connection, today_);
    if (const std::string* passTime = passTimes_->find(engine)) inputs.lastPassTime = *passTime;
    RequestOutcome outcome = buildRunRecord(std::move(inputs), pages_, results_, engine);
    if (!indexNow || outcome.kind != RequestOutcome::Kind::Built) return outcome;
    // On the main thread, which holds up the building of other records for this one fetch of the run.
    if (!keyChecked_) {
        ConnectionSettings connection = options_.connection;
        connection.timeout = timeout_; // the run's, which the command line may have set
        keyChecked_ =
            checkIndexNowKey(state_.profile[ProfileField::URL], state_.profile[ProfileField::Pass], connection);
    }
    if (keyChecked_->ok) return outcome;
    RequestOutcome refused;
    refused.refuse(engine, keyChecked_->reason);
    return refused;
}

void ProjectRun::showProgress(int position, int maximum) {
    position_ = position;
    maximum_ = maximum;
}

void ProjectRun::workerStatus(int, const std::string& text) {
    if (progress_) progress_(std::to_string(position_ + 1) + "/" + std::to_string(maximum_) + " " + text);
}

void ProjectRun::recordPass(const std::string& engine) {
    results_.pass(engine);
}

void ProjectRun::recordFailure(const std::string& engine, const std::string& failureText) {
    results_.fail(engine, failureText);
}

void ProjectRun::recordRefusal(const std::string& engine, const std::string& rule) {
    results_.refuse(engine, keyChecked_ && !keyChecked_->ok && rule == keyChecked_->reason);
    if (note_) note_(rule == kNothingChanged ? "IndexNow " + engine + ": " + rule : engine + " refused: " + rule);
}

void ProjectRun::recordSkip(const std::string& engine, const std::string& reason) {
    results_.skip();
    if (note_) note_(engine + " skipped: " + reason);
}

void ProjectRun::stampDate(const std::string& engine, const std::string& dateText) {
    dates_->set(engine, dateText);
}

void ProjectRun::stampPassTime(const std::string& engine, const std::string& timeText) {
    passTimes_->set(engine, timeText);
}

void ProjectRun::dropToldPages() {
    // The engines still owed a removed page are those whose last pass began before it was removed.
    std::vector<LastPass> passes;
    for (size_t i = 0; i + 1 < state_.passTimes.size(); i += 2)
        if (const auto pass = lastPassOf(dates_->find(state_.passTimes[i]), &state_.passTimes[i + 1]))
            passes.push_back(*pass);
    const auto told = [&](std::string_view removed) {
        for (const auto& pass : passes)
            if (removedSince(removed, pass)) return false;
        return true;
    };
    bool any = false;
    pages_.forEach([&](std::string_view, std::string_view slot, bool) {
        any = any || (!packedRemoved(slot).empty() && told(packedRemoved(slot)));
    });
    if (!any) return;
    // Read again under the save lock: an import may have changed the file during the run.
    const ProjectLock lock(home_, name_, ProjectLock::Kind::Save);
    lodestar::dropToldPages(projectDirectory(home_, name_), told);
}

void ProjectRun::untick(const std::string& engine) {
    ticked_.forEachMatch(engine, tickedAt(), [&](uint32_t position) { unticked_[position] = true; });
}

void ProjectRun::runDone() {
    done_ = true;
    size_t position = 0; // the list is walked once, in order
    std::erase_if(state_.checkedEngines, [&](const std::string&) { return unticked_[position++]; });
    endFailure_ = finishRun(home_, results_, state_.log, table_, [&] {
        try {
            Lines projects = readCatalogue(home_);
            saveProject(home_, name_, state_, table_, SaveVariant::Save, results_.dateText(), projects);
        } catch (const Error& e) {
            throw ProjectUnusable(e.what());
        }
    });
    try {
        dropToldPages();
    } catch (const Error& e) {
        if (endFailure_.empty()) endFailure_ = e.what();
    }
}

} // namespace lodestar
