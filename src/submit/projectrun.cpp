#include "projectrun.h"

#include "core/error.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "engineblock.h"

namespace lodestar {

ProjectContext projectContext(const EngineDatabase& db) {
    ProjectContext context{db.engineNames(), db.categorySiteNames()};
    sortIgnoringCase(context.engineNames);
    sortIgnoringCase(context.siteNames);
    return context;
}

namespace {

std::optional<std::string> valueOf(const std::string* value) {
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

} // namespace

RequestInputs requestInputs(const EngineDatabase& db, const std::string& engine, const Profile& profile,
                            const Lines& categories, const std::string* siteChoice, const std::string* lastDate,
                            const ConnectionSettings& proxy, const Date& today) {
    RequestInputs in;
    in.block = db.engineBlock(engine);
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
    return requestInputs(db, engine, state.profile, categories, pairValue(state.siteChoices, engine),
                         pairValue(state.dateList, engine), proxy, today);
}

ProjectRun::ProjectRun(std::filesystem::path home, std::string name, const EngineDatabase& db, Options options,
                       Report progress, Report note)
    : home_(std::move(home))
    , name_(std::move(name))
    , db_(db)
    , options_(std::move(options))
    , progress_(std::move(progress))
    , note_(std::move(note))
    , today_(today()) {
    ProjectState base;
    base.report = options_.report;
    base.connection = options_.connection;
    auto opened = openProject(home_, name_, projectContext(db_), base);
    if (!opened.error.empty()) throw Error(opened.error);
    state_ = std::move(opened.state);
    state_.connection = options_.connection; // Save writes the options' connection lines
    table_ = std::move(opened.table);
    categories_ = selectedGeneralCategories(state_.treeTicks);
    dates_ = std::make_unique<PairList>(state_.dateList);
    choices_ = std::make_unique<PairList>(state_.siteChoices);
}

ProjectRun::Summary ProjectRun::run(int connections, int timeoutSeconds, Exchange exchange) {
    TaskLoop loop(TaskLoop::Calls::InPlace);
    SubmissionRun run(*this, loop, std::move(exchange));
    done_ = false;
    run.start(state_.checkedEngines, connections, timeoutSeconds);
    loop.runUntil([&] { return done_; });
    return summary_;
}

RequestOutcome ProjectRun::buildRecord(const std::string& engine) {
    return buildRequest(requestInputs(db_, engine, state_.profile, categories_, choices_->find(engine),
                                      dates_->find(engine), options_.connection, today_));
}

void ProjectRun::showProgress(int position, int maximum) {
    position_ = position;
    maximum_ = maximum;
}

void ProjectRun::workerStatus(int, const std::string& text) {
    if (progress_) progress_(std::to_string(position_ + 1) + "/" + std::to_string(maximum_) + " " + text);
}

void ProjectRun::recordPass(const std::string& engine) {
    lists_.passed.push_back(engine);
    dates_->set(engine, formatDate(today_));
    unticked_.insert(toLowerAscii(engine));
    ++summary_.passed;
}

void ProjectRun::recordFailure(const std::string& engine, const std::string& failureText) {
    lists_.failed.insert(lists_.failed.end(), {engine, failureText});
    ++summary_.failed;
}

void ProjectRun::recordRefusal(const std::string& engine) {
    unticked_.insert(toLowerAscii(engine));
    ++summary_.refused;
}

void ProjectRun::recordSkip(const std::string& engine, const std::string& reason) {
    ++summary_.skipped;
    if (note_) note_(engine + " skipped: " + reason);
}

void ProjectRun::runDone() {
    done_ = true;
    std::erase_if(state_.checkedEngines,
                  [&](const std::string& name) { return unticked_.count(toLowerAscii(name)); });
    const std::string dateText = formatDate(today_);
    writeRunListFiles(home_, lists_);
    applyRunResults(state_.log, table_, lists_, dateText);
    Lines projects = readCatalogue(home_);
    saveProject(home_, name_, state_, table_, SaveVariant::Save, dateText, projects);
}

} // namespace lodestar
