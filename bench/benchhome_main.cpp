// lodestar-bench-home HOME ENGINES ACTION_BASE CURL_CONFIG: the fixture of the submission benchmark.
#include "benchhome.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: lodestar-bench-home HOME ENGINES ACTION_BASE CURL_CONFIG\n", stderr);
        return 2;
    }
    try {
        lodestar::bench::writeBenchHome(argv[1], std::stoi(argv[2]), argv[3]);
        lodestar::bench::writeCurlConfig(argv[1], argv[4]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lodestar-bench-home: %s\n", e.what());
        return 1;
    }
    return 0;
}
