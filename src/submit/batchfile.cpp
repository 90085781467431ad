/*
 * Reads and writes batch lists, one project name per line. Every name is checked with
 * projectNameFault on the way in and on the way out, so a name that cannot be a project never
 * enters or leaves a list.
 */
#include "batchfile.h"

#include "core/error.h"
#include "core/files.h"
#include "data/catalogue.h"

namespace lodestar {

Lines readBatchFile(const std::filesystem::path& file) {
    const std::string text = readFile(file);
    const auto refuse = [&](const std::string& reason) {
        return Error("Cannot read the batch list " + file.string() + ": " + reason);
    };
    // The line splitter would end the text at a NUL and quietly drop the rest.
    if (text.find('\0') != std::string::npos) throw refuse("it holds a NUL byte, so it is no batch list.");
    Lines names;
    int lineNumber = 0;
    forEachLine(text, [&](std::string_view line) {
        // Counted before the blank-line check, so a reported number matches the line in the file.
        ++lineNumber;
        if (line.empty()) return;
        // Checked before adding, so at most kLineLimit names are read; blank lines do not count.
        if (names.size() == kLineLimit)
            throw refuse("it names more than " + std::to_string(kLineLimit) + " projects.");
        if (const auto fault = projectNameFault(line); !fault.empty())
            throw refuse("line " + std::to_string(lineNumber) + " (\"" + std::string(line) + "\"): " + fault);
        names.emplace_back(line);
    });
    return names;
}

void writeBatchFile(const std::filesystem::path& file, const Lines& names) {
    // All names are checked before writing starts.
    for (const auto& name : names)
        if (const auto fault = projectNameFault(name); !fault.empty())
            throw Error("Cannot write the batch list " + file.string() + ": \"" + name + "\": " + fault);
    writeLinesFile(file, names);
}

} // namespace lodestar
