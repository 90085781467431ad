#pragma once
#include "lines.h"

#include <filesystem>
#include <string>

namespace lodestar {

// Whole file as bytes; throws Error naming the path and the reason.
std::string readFile(const std::filesystem::path& path);

// Writes a temporary file beside `path`, flushes it and renames it over `path`, so a failed
// write never leaves a half-written file in place of the old one. Throws Error on failure.
void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

Lines readLinesFile(const std::filesystem::path& path);
void writeLinesFile(const std::filesystem::path& path, const Lines& lines);

// The text of errno for messages ("No such file or directory").
std::string systemErrorText(int error);

} // namespace lodestar
