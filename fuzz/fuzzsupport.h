#pragma once
#include "core/datetext.h"
#include "core/error.h"
#include "data/reporttable.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar::fuzz {

// The input as bytes.
std::string_view asText(const uint8_t* data, size_t size);

// Harnesses that need several files or values take them from one input, cut at lines "%%"
// ("\n%%\n"); missing parts are empty, and the last part takes the rest of the input.
std::vector<std::string_view> inputParts(std::string_view input, size_t count);

// A folder of this process for the files a reader must find on disk, in memory where the system
// offers it (/dev/shm), removed when the process ends.
const std::filesystem::path& scratchDir();
// Writes the bytes as the file, without the flush of a save: the harness only needs a file to read.
void putFile(const std::filesystem::path& path, std::string_view bytes);

// Gives a streaming reader (feed(bytes), finish()) the text in pieces of `piece` bytes; false when it
// refuses the text with an Error.
template <typename Reader> bool feedInPieces(Reader& reader, std::string_view text, size_t piece) {
    try {
        for (size_t at = 0; at < text.size(); at += piece)
            reader.feed(text.substr(at, piece));
        reader.finish();
    } catch (const Error&) {
        return false;
    }
    return true;
}

// A fixed day, so that a harness answers the same for the same input on any day.
inline constexpr Date kToday{2026, 3, 9};

// A broken promise of the code under test: prints what and aborts, which the fuzzer reports.
void require(bool holds, const char* what);
// The same for two lists of lines that must be equal; the first difference is printed.
void requireSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                      const char* what);

// A report table saved, opened and saved again is saved the same: the first save may settle a cell
// (an empty count the file left out comes back as "0"), later ones change nothing.
void requireStableReportTable(const ReportTable& table, const std::vector<std::string>& engineNames);

} // namespace lodestar::fuzz
