// lodestar-bench-sitemap HOME DIR [FILES] [PAGES]: the fixture of the sitemap import benchmark, a home
// with the project "Bench" (site http://www.example.com/) and in DIR a sitemap index, index.xml, naming
// FILES gzip-compressed sitemaps (20) of PAGES distinct addresses each (50,000), about 60 bytes each with
// a lastmod, named by their paths; and tiny.xml, a sitemap of one page, for the program's base memory.
#include "benchhome.h"
#include "core/files.h"

#include <zlib.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

void writeSitemap(const std::string& path, int file, int pages) {
    gzFile out = gzopen(path.c_str(), "wb6");
    if (!out) throw std::runtime_error("cannot write " + path);
    gzputs(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n");
    char entry[256];
    for (int i = 0; i < pages; ++i) {
        std::snprintf(entry, sizeof entry,
                      "  <url>\n    <loc>http://www.example.com/shop/section-%03d/item-%07d.html</loc>\n"
                      "    <lastmod>2026-%02d-%02d</lastmod>\n  </url>\n",
                      file, i, 1 + i % 12, 1 + i % 28);
        gzputs(out, entry);
    }
    gzputs(out, "</urlset>\n");
    if (gzclose(out) != Z_OK) throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fputs("usage: lodestar-bench-sitemap HOME DIR [FILES] [PAGES]\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[2];
        const int files = argc > 3 ? std::stoi(argv[3]) : 20, pages = argc > 4 ? std::stoi(argv[4]) : 50000;
        lodestar::bench::writeBenchHome(argv[1], 6, "http://127.0.0.1:9");
        std::filesystem::create_directories(dir);
        std::string index = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
        for (int f = 0; f < files; ++f) {
            const std::string name = "sitemap-" + std::to_string(f) + ".xml.gz";
            writeSitemap((dir / name).string(), f, pages);
            index += "  <sitemap><loc>" + std::filesystem::absolute(dir / name).string() + "</loc></sitemap>\n";
        }
        lodestar::writeFileAtomic(dir / "index.xml", index + "</sitemapindex>\n");
        lodestar::writeFileAtomic(dir / "tiny.xml",
                                  "<urlset><url><loc>http://www.example.com/</loc></url></urlset>\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lodestar-bench-sitemap: %s\n", e.what());
        return 1;
    }
    return 0;
}
