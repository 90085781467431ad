#pragma once
#include "core/lines.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lodestar {

// The key and vector the shipped engine databases are enciphered with.
inline constexpr std::string_view kDatabaseKey = "K7395";
inline constexpr std::string_view kDatabaseIV = "Salt Marble";

// The deciphered engine database held as lines, with an index of its marker lines so that
// block lookups do not scan the whole database. Every lookup answers exactly what a linear search
// for the first line equal ignoring letter case would.
class EngineDatabase {
public:
    // Deciphers home/DB.ini through the scratch file home/Temp (removed afterwards), checks the
    // layout and replaces the content. On any failure the database is left empty and Error is
    // thrown with a message naming the file and the reason.
    void load(const std::filesystem::path& home);

    // Replaces the content with already deciphered lines (no layout check).
    void setLines(Lines lines);
    void clear() { setLines({}); }

    const Lines& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const std::string& line(int index) const { return lines_.at(static_cast<size_t>(index)); }

    Lines engineNames() const;
    Lines categorySiteNames() const;
    // The line after "$VERSION$"; empty when the marker or its line is missing.
    std::string version() const;
    int findMarker(std::string_view marker) const;
    // Lines from "$" + name + "$" up to, not including, "$" + name + "$END$"; empty when either is
    // missing or out of order.
    Lines engineBlock(std::string_view name) const;

    // Why the content is not a usable engine database, or empty when it is.
    std::string layoutFault() const;

private:
    Lines lines_;
    std::unordered_map<std::string, int> markerIndex_; // lower-cased "$..." line → first index
};

// "$" + name + "$" and "$" + name + "$END$": the lines that open and close an engine's block.
std::string blockStartLine(std::string_view name);
std::string blockEndLine(std::string_view name);

// Why these lines are not a usable engine database, or empty when they are.
std::string engineDatabaseFault(const Lines& lines);

// Deciphers an engine database file held in memory; throws Error naming `name` when refused.
std::string decipherDatabase(std::string_view cipherText, const std::string& name);
// Pads and enciphers a plain engine database.
std::string encipherDatabase(std::string_view plainText);

} // namespace lodestar
