// lodestar-bench-home HOME ENGINES ACTION_BASE CURL_CONFIG [get]: the fixture of the submission
// benchmarks; with "get" every engine is a GET engine.
#include "benchhome.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    const bool getOnly = argc == 6 && std::string(argv[5]) == "get";
    if (argc != 5 && !getOnly) {
        std::fputs("usage: lodestar-bench-home HOME ENGINES ACTION_BASE CURL_CONFIG [get]\n", stderr);
        return 2;
    }
    try {
        lodestar::bench::writeBenchHome(argv[1], std::stoi(argv[2]), argv[3], getOnly);
        lodestar::bench::writeCurlConfig(argv[1], argv[4]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lodestar-bench-home: %s\n", e.what());
        return 1;
    }
    return 0;
}
