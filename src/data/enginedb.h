#pragma once
#include "core/lines.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The key and vector the shipped engine databases are enciphered with.
inline constexpr std::string_view kDatabaseKey = "K7395";
inline constexpr std::string_view kDatabaseIV = "Salt Marble";

// The deciphered engine database: its text kept whole and an index of the lines that can be markers
// (their place in the text and their line number), so block lookups do not scan the database and no
// per-line table is kept. Every lookup answers exactly what a linear search for the first line equal
// ignoring letter case would.
class EngineDatabase {
public:
    // Deciphers home/DB.ini in memory (no file of the home but DB.ini is touched), checks the layout
    // and replaces the content. On any failure the database is left empty and Error is
    // thrown with a message naming the file and the reason.
    void load(const std::filesystem::path& home);

    // Replaces the content with already deciphered text or lines (no layout check).
    void setText(std::string text);
    void setLines(const Lines& lines) { setText(joinLines(lines)); }
    void clear() { setText({}); }

    bool empty() const { return lineCount_ == 0; }
    int lineCount() const { return static_cast<int>(lineCount_); }
    Lines lines() const;

    Lines engineNames() const;
    Lines categorySiteNames() const;
    // The line after "$VERSION$"; empty when the marker or its line is missing.
    std::string version() const;
    // The number of the first line equal to `marker` ignoring letter case, or -1.
    int findMarker(std::string_view marker) const;
    // Lines from "$" + name + "$" up to, not including, "$" + name + "$END$"; empty when either is
    // missing or out of order.
    Lines engineBlock(std::string_view name) const;

    // Why the content is not a usable engine database, or empty when it is.
    std::string layoutFault() const;

private:
    // A line of the text: where it starts, its length and its number.
    struct Line {
        uint32_t offset = 0, size = 0, number = 0;
    };
    std::string_view textOf(const Line& line) const { return std::string_view(*text_).substr(line.offset, line.size); }
    const Line* indexLookup(std::string_view marker) const;
    void indexLine(const Line& line);
    // The lines from `from` on, until `take` returns false.
    template <typename Take> void linesFrom(size_t offset, Take&& take) const;
    // The lines after the marker line up to the first exact "$END$".
    Lines namesAfter(size_t offset) const;

    // Shared and never changed once set, so copies of the database share it.
    std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
    size_t textEnd_ = 0; // the text ends at its first NUL
    size_t lineCount_ = 0;
    // Open addressing over the first line of each marker (ignoring case); a slot with size 0 and
    // number 0 is free (a marker line is never empty).
    std::vector<Line> slots_;
    size_t used_ = 0;
};

// "$" + name + "$" and "$" + name + "$END$": the lines that open and close an engine's block.
std::string blockStartLine(std::string_view name);
std::string blockEndLine(std::string_view name);

// Why these lines are not a usable engine database, or empty when they are.
std::string engineDatabaseFault(const Lines& lines);

// Deciphers an engine database file held in memory, in place; throws Error naming `name` when refused.
std::string decipherDatabase(std::string cipherText, const std::string& name);
// Pads and enciphers a plain engine database.
std::string encipherDatabase(std::string_view plainText);

} // namespace lodestar
