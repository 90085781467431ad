#pragma once
#include "core/lines.h"

#include <filesystem>
#include <string>

namespace lodestar {

// The file dialogs' filter for batch lists.
inline constexpr const char* kBatchListFilter = "Batch List Files (*.dat)|*.DAT";

// A batch list file: one project name per line, in list order; ticks are not stored. Blank lines
// are passed over. Throws Error naming the file and the reason when it cannot be read, holds a NUL
// byte, or names a project that could not be one (projectNameFault: a name with "/", ".."), so no
// entry of a batch list ever names a place outside Projects/.
Lines readBatchFile(const std::filesystem::path& file);

// Writes the names, CR LF after each, atomically. Throws Error (the file left as it was) when a
// name could not be read back or the file cannot be written.
void writeBatchFile(const std::filesystem::path& file, const Lines& names);

} // namespace lodestar
