#pragma once
#include "core/lines.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lodestar {

// The key and vector the shipped engine databases are enciphered with.
inline constexpr std::string_view kDatabaseKey = "K7395";
inline constexpr std::string_view kDatabaseIV = "Salt Marble";

// A database file up to this size is held deciphered in memory once loaded, so its blocks cost no
// second pass of the cipher; a larger one is read where it lies and costs little more than its index.
inline constexpr size_t kHeldDatabaseSize = size_t{32} << 20;

// The deciphered engine database with an index of the lines that can be markers (their place in the
// text and their line number) and of where each block stands, so lookups do not scan the database and
// no per-line table is kept. A database loaded from a DB.ini larger than `holdUpTo` keeps the file open
// instead of its text and reads each block from it when asked; a smaller one, or one set from text,
// keeps the text. A marker lookup answers exactly what a linear search for the first line equal
// ignoring letter case would; a block is found where core/blockwalk.h says, only at its own start line.
// Copies share the content, which never changes.
class EngineDatabase {
public:
    EngineDatabase();

    // Reads home/DB.ini through the cipher (no file of the home but DB.ini is touched), checks the
    // layout and replaces the content. On any failure the database is left empty and Error is thrown
    // with a message naming the file and the reason. A large file stays open: replacing it by renaming
    // does not change the loaded database; should it be written over in place, its blocks read as
    // missing rather than as other bytes.
    void load(const std::filesystem::path& home, size_t holdUpTo = kHeldDatabaseSize);

    // Replaces the content with already deciphered text or lines (no layout check).
    void setText(std::string text);
    void setLines(const Lines& lines) { setText(joinLines(lines)); }
    void clear() { setText({}); }

    bool empty() const { return lineCount() == 0; }
    int lineCount() const;
    Lines lines() const;

    Lines engineNames() const;
    Lines categorySiteNames() const;
    // The line after "$VERSION$"; empty when the marker or its line is missing.
    std::string version() const;
    // The number of the first line equal to `marker` ignoring letter case, or -1.
    int findMarker(std::string_view marker) const;
    // Lines from "$" + name + "$" up to, not including, "$" + name + "$END$"; empty when the name has
    // no block (core/blockwalk.h: a line "$Post$" within another engine's block is none).
    Lines engineBlock(std::string_view name) const;
    // The numbers of the block's start and end lines, or nothing when the name has no block.
    std::optional<std::pair<int, int>> blockLineNumbers(std::string_view name) const;
    // The blocks of `names`, as engineBlock gives each. Blocks that lie close together in the file are
    // read and deciphered in one go. Safe to call from several threads at once.
    std::vector<Lines> engineBlocks(std::span<const std::string> names) const;
    // Whether the engine's block holds a line "$INDEXNOW$" (ignoring letter case) after its start line,
    // as a search of blockRules(engineBlock(name)) finds it; answered from where the index saw such
    // lines, so asking it of every engine of a large run reads and deciphers no block.
    bool isIndexNowEngine(std::string_view name) const;

    // Why the content is not a usable engine database, or empty when it is.
    std::string layoutFault() const;

private:
    struct Content;
    // Where an engine's block lies: [from, to) of the text, and how many lines it has.
    struct BlockSpan {
        size_t from = 0, to = 0, lines = 0;
    };
    std::optional<BlockSpan> blockSpan(std::string_view name) const;
    // The lines after the line at `offset` (the marker line is skipped when `skipFirst`) up to the first
    // exact "$END$".
    Lines namesAfter(size_t offset, bool skipFirst) const;

    std::shared_ptr<const Content> content_;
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
