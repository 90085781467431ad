#pragma once
// One harness per reader of outside data. Built with LODESTAR_FUZZ, a harness is the entry point of
// its own libFuzzer program; built without it, every harness is registered by name in one program
// that runs it over its seed corpus as a test, so the harnesses are compiled and run by every build.
#include <cstddef>
#include <cstdint>

namespace lodestar::fuzz {

using Harness = int (*)(const uint8_t* data, size_t size);
bool registerHarness(const char* name, Harness harness);

} // namespace lodestar::fuzz

#ifdef LODESTAR_LIBFUZZER
#define LODESTAR_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define LODESTAR_FUZZ_TARGET(name)                                                                                \
    static int fuzz_##name(const uint8_t* data, size_t size);                                                     \
    [[maybe_unused]] static const bool registered_##name = lodestar::fuzz::registerHarness(#name, &fuzz_##name);  \
    static int fuzz_##name(const uint8_t* data, size_t size)
#endif
