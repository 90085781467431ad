// lodestar-cli commands for the IndexNow engines: the key check and the site's pages.
#include "commands.h"

#include "core/datetext.h"
#include "core/error.h"
#include "core/home.h"
#include "data/catalogue.h"
#include "data/projectlock.h"
#include "data/projectstore.h"
#include "submit/exchange.h"
#include "submit/indexnow.h"
#include "submit/sitemap.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include <unistd.h>

namespace lodestar::cli {

namespace {

// All three commands use `project`; only import uses `sitemap`.
struct {
    std::string project, sitemap;
} args;

// Loads the engine database afresh on each call and reads from homeDir(), so the home must already
// be entered.
OpenedProject openNamed(const Options& options) {
    EngineDatabase db;
    db.load(homeDir());
    return openProjectWithOptions(homeDir(), args.project, db, options);
}

int check() {
    enterCommandHome();
    // The options are read before the project is opened, because the opening takes them; their
    // connection settings are also used for the key request.
    const Options options = readOptions(homeDir(), today());
    const Profile& profile = openNamed(options).state.profile;
    const KeyCheck result =
        checkIndexNowKey(profile[ProfileField::URL], profile[ProfileField::Pass], options.connection);
    // The result text is printed whatever the outcome; only the exit status tells success from
    // failure.
    std::printf("%s\n", result.text.c_str());
    return result.ok ? kOk : kFailed;
}

int importPages() {
    enterCommandHome();
    const Options options = readOptions(homeDir(), today());
    const std::string siteUrl = openNamed(options).state.profile[ProfileField::URL];
    // An address is read as it is; anything else is a file named from where we were started.
    const std::string source = args.sitemap.starts_with("http://") || args.sitemap.starts_with("https://")
                                   ? args.sitemap
                                   : callerPath(args.sitemap).string();
    // Taken before the sitemap is fetched and passed to importMark with the result.
    const UtcTime began = nowUtc();
    SitemapImporter importer(siteUrl, options.connection);
    // Progress appears only when stderr is a terminal, so logs and pipes get no carriage returns.
    const bool terminal = ::isatty(2);
    if (terminal)
        importer.onProgress = [](const SitemapProgress& at) {
            // "\r\033[K" moves to the line's start and erases it, so each update overwrites the
            // one before.
            std::fprintf(stderr, "\r\033[K%zu of %zu sitemaps read, %zu pages", at.sitemapsRead, at.sitemapsNamed,
                         at.pages);
        };
    SitemapImport imported = importer.run(source);
    // Clears the last progress line before the warnings below.
    if (terminal) std::fputs("\r\033[K", stderr);
    const auto dir = projectDirectory(homeDir(), args.project);
    // The save lock is taken only after the import, so fetching over the network happens outside
    // it. It is held until the function returns, which covers the merge.
    const ProjectLock lock(homeDir(), args.project, ProjectLock::Kind::Save);
    // The count of pages in Pages.txt after the merge; it can differ from the number just imported
    // because earlier pages stay in the file.
    const size_t listed = mergeIntoPagesFile(dir, imported.pages, importMark(imported, source, began));
    // Warnings go to stderr and empty ones are skipped, so stdout carries only the summary line.
    for (const std::string& left :
         {otherHostMessage(imported), leftOutSitemapsMessage(imported), tooDeepMessage(imported)})
        if (!left.empty()) std::fprintf(stderr, "lodestar-cli: %s\n", left.c_str());
    std::printf("%zu pages imported, %zu in Pages.txt\n", imported.pages.size(), listed);
    return kOk;
}

int listPages() {
    enterCommandHome();
    // The name is checked before it becomes a path. Listing does not open the project; it only
    // requires the project's folder to exist.
    if (const std::string fault = projectNameFault(args.project); !fault.empty()) throw Error(fault);
    const auto dir = projectDirectory(homeDir(), args.project);
    if (!std::filesystem::is_directory(dir)) throw Error("There is no project \"" + args.project + "\".");
    const std::string text = sitePagesText(readSitePages(dir));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kOk;
}

} // namespace

// Range 0 to 100; the empty description keeps CLI11's range text out of the help. Here it is added
// to submit.
void addRetryOption(CLI::App& command, int& retries) {
    command
        .add_option("--retry", retries,
                    "Send an engine whose server answered 429 or 503 with Retry-After again after that wait "
                    "(up to " +
                        std::to_string(kLongestRetryWait) + " s), at most N times")
        ->type_name("N")
        ->check(CLI::Range(0, 100).description(""));
}

void addIndexNowCommands(CLI::App& app, Action& action) {
    auto* checkCommand = app.add_subcommand(
        "check", "Check that PROJECT's site serves its IndexNow key (the password) at /KEY.txt; exit 1 if not");
    checkCommand->add_option("PROJECT", args.project, "A saved project's name")->required();
    onChosen(*checkCommand, action, check);

    auto* pages = app.add_subcommand("pages", "The pages of PROJECT's site that IndexNow engines are sent");
    // "pages" needs either import or list after it.
    pages->require_subcommand(1);
    auto* import = pages->add_subcommand(
        "import", "Add the pages of a sitemap, a sitemap index or an RSS or Atom feed (file or address, gzip too) "
                  "to Pages.txt; pages an earlier import of the same sitemap listed and this one does not are "
                  "kept as removed until every IndexNow engine has been told");
    import->add_option("PROJECT", args.project, "A saved project's name")->required();
    import->add_option("SITEMAP", args.sitemap, "sitemap.xml, sitemap.xml.gz, a feed or an http(s) address")
        ->required();
    onChosen(*import, action, importPages);
    auto* list = pages->add_subcommand(
        "list",
        "Print Pages.txt: an address a line, a tab and its lastmod, then \"removed=TIME\" for a removed page");
    list->add_option("PROJECT", args.project, "A saved project's name")->required();
    onChosen(*list, action, listPages);
}

} // namespace lodestar::cli
