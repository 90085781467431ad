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

// The deciphered engine database: its text kept whole, its lines as views into it, and an index of
// the lines that can be markers, so block lookups do not scan the database. Every lookup answers
// exactly what a linear search for the first line equal ignoring letter case would.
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

    bool empty() const { return lines_.empty(); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    std::string_view line(int index) const { return lines_.at(static_cast<size_t>(index)); }
    const std::vector<std::string_view>& lineViews() const { return lines_; }
    Lines lines() const { return Lines(lines_.begin(), lines_.end()); }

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
    void buildIndex();
    int indexLookup(std::string_view marker, uint64_t hash) const;

    // Shared and never changed once set, so copies of the database share it and the views stay valid.
    std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
    std::vector<std::string_view> lines_;
    // Open addressing over lines starting with "$": slot holds line index + 1, 0 when free.
    std::vector<uint32_t> slots_;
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
