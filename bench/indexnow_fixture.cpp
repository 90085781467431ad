// lodestar-bench-indexnow HOME BASE PAGES CURL_DIR: the fixture of the IndexNow sending benchmark
// (indexnow_send.sh). A home whose project "Bench" has one IndexNow engine posting to BASE/indexnow and
// PAGES pages of the site BASE in Pages.txt (about 60 bytes each, as a large shop's sitemap lists them);
// CURL_DIR gets the same posts as files, body1.json ..., and curl.cfg sending them.
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectstore.h"
#include "data/sitepages.h"
#include "submit/engineturn.h"
#include "submit/indexnow.h"

#include <cstdio>
#include <exception>
#include <string>

using namespace lodestar;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

void writeHome(const std::filesystem::path& home, const std::string& base) {
    std::filesystem::create_directories(home / "Projects");
    const Lines db{"Bing",
                   "$END$",
                   "$MANUAL$",
                   "$END$",
                   "$CAT SITES$",
                   "$END$",
                   "$VERSION$",
                   "bench",
                   "1.0",
                   "$Bing$",
                   base + "/",
                   base + "/",
                   base + "/indexnow",
                   "url=$URL$&key=$PASS$",
                   "$INDEXNOW$",
                   "$GET$",
                   "$Bing$END$"};
    writeFileAtomic(home / "DB.ini", encipherDatabase(joinLines(db)));
    Options options = readOptionsLines(nullptr, home, today());
    options.connection.connections = 20;
    writeOptions(home, options);
    ProjectState state;
    state.profile[ProfileField::URL] = base + "/";
    state.profile[ProfileField::Pass] = kKey;
    state.checkedEngines = {"Bing"};
    Lines projects;
    saveProject(home, "Bench", state, rebuildReportTable({"Bing"}), SaveVariant::Save, formatDate(today()),
                projects);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: lodestar-bench-indexnow HOME BASE PAGES CURL_DIR\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path home = argv[1], curl = argv[4];
        const std::string base = argv[2];
        const int count = std::stoi(argv[3]);
        writeHome(home, base);
        // Pages.txt written line by line, as an import leaves it.
        SitePages pages;
        pages.reserve(static_cast<size_t>(count));
        char path[96];
        // The home page first, as sitemaps list it: a first pass then sends `count` addresses.
        pages.push_back({base + "/", "2026-12-01T10:00:00Z"});
        for (int i = 1; i < count; ++i) {
            std::snprintf(path, sizeof path, "/catalogue/section-%02d/product-%07d.html", i % 97, i);
            pages.push_back({base + path, "2026-12-01T10:00:00Z"});
        }
        writeSitePages(projectDirectory(home, "Bench"), pages);
        // The posts a first pass sends, for curl.
        std::filesystem::create_directories(curl);
        const Lines bodies = indexNowBodies(base + "/", kKey, indexNowUrls(base + "/", pages, std::nullopt));
        std::string config;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const auto file = curl / ("body" + std::to_string(i + 1) + ".json");
            writeFileAtomic(file, bodies[i]);
            config += std::string(i ? "next\n" : "") + "url = \"" + base + "/indexnow\"\n" +
                      "header = \"Content-Type: " + kJsonContentType + "\"\n" + "data-binary = \"@" +
                      file.string() + "\"\noutput = \"/dev/null\"\n";
        }
        writeFileAtomic(curl / "curl.cfg", config);
        std::printf("%zu posts\n", bodies.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lodestar-bench-indexnow: %s\n", e.what());
        return 1;
    }
    return 0;
}
