// Runs one harness over its seed files, as the ordinary test suite does with every harness: a
// harness that no longer compiles, or a seed that now crashes, fails the build or the test.
#include "fuzztarget.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace lodestar::fuzz {

namespace {

std::map<std::string, Harness>& harnesses() {
    static std::map<std::string, Harness> all;
    return all;
}

} // namespace

bool registerHarness(const char* name, Harness harness) {
    harnesses()[name] = harness;
    return true;
}

} // namespace lodestar::fuzz

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const auto& all = lodestar::fuzz::harnesses();
    if (argc < 3 || !all.count(argv[1])) {
        std::fprintf(stderr, "usage: %s HARNESS DIR|FILE...\nharnesses:", argv[0]);
        for (const auto& [name, harness] : all)
            std::fprintf(stderr, " %s", name.c_str());
        std::fputc('\n', stderr);
        return 2;
    }
    const auto harness = all.at(argv[1]);
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no seed files\n", argv[1]);
        return 1;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s\n", file.filename().c_str());
        std::fflush(stdout);
        harness(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu seeds\n", argv[1], files.size());
    return 0;
}
