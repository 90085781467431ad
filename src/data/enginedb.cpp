#include "enginedb.h"

#include "blowfish.h"
#include "cipherfile.h"
#include "core/blockwalk.h"
#include "core/error.h"
#include "core/files.h"
#include "core/foldedindex.h"
#include "core/markers.h"
#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace lodestar {

namespace {

// Lines that can be markers all start with "$"; only they go into the index.
bool indexable(std::string_view line) {
    return !line.empty() && line.front() == '$';
}

void prepareCipher(Blowfish& cipher) {
    cipher.LoadIVString(kDatabaseIV);
    cipher.InitialiseString(kDatabaseKey);
}

// A load reads the file in large parts, deciphered on every core; later reads (the names, a search)
// in small ones, so they hold little.
constexpr size_t kLoadPart = size_t{4} << 20;
constexpr size_t kReadPart = size_t{64} << 10;

// The lines of the deciphered range [from, end) of `file`, `from` at a line's start, with where each
// starts; see forEachLineInParts.
template <typename Take>
std::optional<size_t> fileLines(const CipherFileText& file, size_t from, size_t end, size_t part, Take&& take) {
    std::string buffer;
    return forEachLineInParts(
        from, end, part,
        [&](size_t at, size_t to, std::string_view& text) { return file.read(at, to, buffer, text); }, take);
}

} // namespace

std::string blockStartLine(std::string_view name) {
    std::string line;
    line.reserve(name.size() + 2);
    line.append("$").append(name).append("$");
    return line;
}

std::string blockEndLine(std::string_view name) {
    return blockStartLine(name).append("END$");
}

// The text (or the open file it is read from), the marker index and where each block stands. Offsets
// and numbers are kept in 32 bits; a database is bounded far below 4 GB when it is read.
struct EngineDatabase::Content {
    // The first line of a marker; `last` is the number of its last line, so a reading that must know
    // whether an end line follows needs no second pass.
    struct Marker {
        uint32_t offset = 0, size = 0, number = 0, textAt = 0, last = 0;
    };
    // A block as BlockWalk finds it: its start and end lines, and the marker its start line reads as.
    struct Block {
        uint32_t from = 0, to = 0, startNumber = 0, endNumber = 0, marker = 0;
    };

    std::string text; // set from text; empty when read from a file
    std::unique_ptr<const CipherFileText> file;
    size_t textEnd = 0; // the text ends at its first NUL
    size_t lineCount = 0;
    // The first line of each marker (ignoring case): its text in markerText, found through the index.
    std::string markerText;
    std::vector<Marker> markers;
    FoldedIndex index;
    int64_t lastSectionEnd = -1; // the number of the last line that is exactly "$END$"
    std::vector<Block> blocks;
    FoldedIndex blockIndex;              // by start line, ignoring letter case
    std::vector<uint32_t> indexNowLines; // the numbers of the lines "$INDEXNOW$", in order
    // Only while the lines are read.
    std::unique_ptr<BlockWalk> walk =
        std::make_unique<BlockWalk>([this](std::string_view startLine, BlockWalk::Place start,
                                           BlockWalk::Place end) { addBlock(startLine, start, end); });

    std::string_view textOf(const Marker& m) const {
        return std::string_view(markerText).substr(m.textAt, m.size);
    }
    auto markerAt() const {
        return [this](uint32_t i) { return textOf(markers[i]); };
    }

    const Marker* find(std::string_view marker) const {
        const int64_t at = index.first(marker, markerAt());
        return at >= 0 ? &markers[static_cast<size_t>(at)] : nullptr;
    }

    auto blockNameAt() const {
        return [this](uint32_t i) { return textOf(markers[blocks[i].marker]); };
    }
    const Block* findBlock(std::string_view startLine) const {
        const int64_t at = blockIndex.first(startLine, blockNameAt());
        return at >= 0 ? &blocks[static_cast<size_t>(at)] : nullptr;
    }
    void addBlock(std::string_view startLine, BlockWalk::Place start, BlockWalk::Place end) {
        if (findBlock(startLine)) return;       // the first block of a name counts
        const Marker* marker = find(startLine); // indexed when it was read
        blocks.push_back({static_cast<uint32_t>(start.offset), static_cast<uint32_t>(end.offset),
                          static_cast<uint32_t>(start.number), static_cast<uint32_t>(end.number),
                          static_cast<uint32_t>(marker - markers.data())});
        blockIndex.add(startLine, static_cast<uint32_t>(blocks.size() - 1), blockNameAt());
    }

    // The whole deciphered text, held.
    void hold(std::string whole) {
        text = std::move(whole);
        const std::string_view all(text);
        textEnd = std::min(all.find('\0'), all.size());
        forEachLine(all, [&](std::string_view line) { add(line, static_cast<size_t>(line.data() - all.data())); });
        finishBlocks();
    }

    void add(std::string_view line, size_t offset) {
        const auto number = static_cast<uint32_t>(lineCount++);
        indexLine(line, offset, number);
        walk->take(line, {number, offset});
    }

    void indexLine(std::string_view line, size_t offset, uint32_t number) {
        if (!indexable(line)) return;
        if (line == kSectionEnd) lastSectionEnd = number;
        if (line.size() == kIndexNowMarker.size() && equalsIgnoreCase(line, kIndexNowMarker))
            indexNowLines.push_back(number);
        if (const int64_t earlier = index.first(line, markerAt()); earlier >= 0) {
            markers[static_cast<size_t>(earlier)].last = number; // an earlier line answers this marker
            return;
        }
        // An engine's "$X$END$" mostly follows its "$X$" as the next new marker: it then shares that
        // text and adds only its "END$". Texts are only ever compared ignoring case.
        auto textAt = static_cast<uint32_t>(markerText.size());
        const Marker* last = markers.empty() ? nullptr : &markers.back();
        if (last && last->textAt + last->size == markerText.size() && line.size() == last->size + 4 &&
            equalsIgnoreCase(line.substr(last->size), "END$") &&
            equalsIgnoreCase(line.substr(0, last->size), textOf(*last))) {
            textAt = last->textAt;
            markerText.append(line.substr(last->size));
        } else {
            markerText.append(line);
        }
        markers.push_back(
            {static_cast<uint32_t>(offset), static_cast<uint32_t>(line.size()), number, textAt, number});
        index.add(line, static_cast<uint32_t>(markers.size() - 1), markerAt());
    }

    // Once every line was read: a section or block opened whose end never came opened nothing, and
    // the lines after it are read again knowing what follows (a database as written is read once).
    void finishBlocks() {
        if (const auto open = walk->unfinished()) {
            walk->resume([this](std::string_view endLine, size_t number) {
                if (endLine == kSectionEnd) return lastSectionEnd > static_cast<int64_t>(number);
                const Marker* marker = find(endLine);
                return marker && marker->last > number;
            });
            size_t number = open->number;
            linesFrom(open->offset, [&](std::string_view line, size_t offset) {
                if (number++ != open->number) walk->take(line, {number - 1, offset});
                return true;
            });
        }
        walk.reset();
        blocks.shrink_to_fit();
    }

    // The lines from `offset` (a line's start) on, with where each starts, until `take` returns false.
    // A file written over since it was loaded reads as if its text ended.
    template <typename Take> void linesFrom(size_t offset, Take&& take) const {
        if (offset >= textEnd) return;
        if (file) {
            fileLines(*file, offset, textEnd, kReadPart, take);
            return;
        }
        // The text from a line's start splits into the same lines as the whole text does from there.
        const std::string_view whole(text);
        forEachLineWhile(whole.substr(offset, textEnd - offset), [&](std::string_view line) {
            return take(line, static_cast<size_t>(line.data() - whole.data()));
        });
    }

    // The text of [from, to), read into `buffer` when it comes from the file; false when it cannot be.
    bool range(size_t from, size_t to, std::string& buffer, std::string_view& out) const {
        if (file) return file->read(from, to, buffer, out);
        out = std::string_view(text).substr(from, to - from);
        return true;
    }
};

EngineDatabase::EngineDatabase()
    : content_(std::make_shared<const Content>()) {}

int EngineDatabase::lineCount() const {
    return static_cast<int>(content_->lineCount);
}

void EngineDatabase::setText(std::string text) {
    auto content = std::make_shared<Content>();
    content->hold(std::move(text));
    content_ = std::move(content);
}

Lines EngineDatabase::lines() const {
    Lines lines;
    content_->linesFrom(0, [&](std::string_view line, size_t) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

void EngineDatabase::load(const std::filesystem::path& home, size_t holdUpTo) {
    clear();
    const auto source = home / "DB.ini";
    auto content = std::make_shared<Content>();
    // Read through the cipher where it lies, never through a scratch file in the home, which every
    // program using the home would share. Only a large database is left in the file: its whole text
    // would be most of a large run's memory, while a small one held saves every block a second pass
    // of the cipher.
    content->file = std::make_unique<const CipherFileText>(source, kDatabaseKey, kDatabaseIV);
    if (content->file->size() <= holdUpTo) {
        std::string buffer;
        std::string_view text;
        if (!content->file->read(0, content->file->size(), buffer, text))
            throw Error(content->file->changedMessage());
        buffer.resize(text.size()); // the text is the buffer's start: the read began at the file's start
        content->file.reset();
        content->hold(std::move(buffer));
    } else {
        const auto end = fileLines(*content->file, 0, content->file->size(), kLoadPart,
                                   [&](std::string_view line, size_t offset) {
                                       content->add(line, offset);
                                       return true;
                                   });
        if (!end) throw Error(content->file->changedMessage());
        content->textEnd = *end;
        content->finishBlocks();
    }
    content->markers.shrink_to_fit();
    content->markerText.shrink_to_fit();
    content->indexNowLines.shrink_to_fit();
    content_ = std::move(content);
    if (const auto fault = layoutFault(); !fault.empty()) {
        clear();
        throw Error("The engine database " + source.string() + " cannot be used: " + fault);
    }
}

Lines EngineDatabase::namesAfter(size_t offset, bool skipFirst) const {
    Lines names;
    content_->linesFrom(offset, [&](std::string_view line, size_t) {
        if (std::exchange(skipFirst, false)) return true;
        if (line == kSectionEnd) return false;
        names.emplace_back(line);
        return true;
    });
    return names;
}

Lines EngineDatabase::engineNames() const {
    return namesAfter(0, false);
}

Lines EngineDatabase::categorySiteNames() const {
    const auto* marker = content_->find("$CAT SITES$");
    return marker ? namesAfter(marker->offset, true) : Lines{};
}

std::string EngineDatabase::version() const {
    const auto* marker = content_->find("$VERSION$");
    if (!marker) return {};
    std::string version;
    bool first = true;
    content_->linesFrom(marker->offset, [&](std::string_view line, size_t) {
        if (std::exchange(first, false)) return true;
        version = line;
        return false;
    });
    return version;
}

int EngineDatabase::findMarker(std::string_view marker) const {
    if (indexable(marker)) {
        const auto* line = content_->find(marker);
        return line ? static_cast<int>(line->number) : -1;
    }
    int number = -1, at = 0;
    content_->linesFrom(0, [&](std::string_view line, size_t) {
        if (equalsIgnoreCase(line, marker)) {
            number = at;
            return false;
        }
        ++at;
        return true;
    });
    return number;
}

namespace {

// Blocks this close together are deciphered in one read, the bytes between them with them: fewer
// reads of the file for a run's engines, which mostly follow one another.
constexpr size_t kBlockGap = 4096;

Lines blockLines(std::string_view text, size_t count) {
    Lines block;
    block.reserve(count);
    forEachLine(text, [&](std::string_view line) { block.emplace_back(line); });
    return block;
}

} // namespace

std::optional<EngineDatabase::BlockSpan> EngineDatabase::blockSpan(std::string_view name) const {
    const auto* block = content_->findBlock(blockStartLine(name));
    if (!block) return std::nullopt;
    return BlockSpan{block->from, block->to, size_t{block->endNumber} - block->startNumber};
}

std::optional<std::pair<int, int>> EngineDatabase::blockLineNumbers(std::string_view name) const {
    const auto* block = content_->findBlock(blockStartLine(name));
    if (!block) return std::nullopt;
    return std::pair{static_cast<int>(block->startNumber), static_cast<int>(block->endNumber)};
}

Lines EngineDatabase::engineBlock(std::string_view name) const {
    const auto span = blockSpan(name);
    std::string buffer;
    std::string_view text;
    if (!span || !content_->range(span->from, span->to, buffer, text)) return {};
    return blockLines(text, span->lines);
}

std::vector<Lines> EngineDatabase::engineBlocks(std::span<const std::string> names) const {
    std::vector<std::optional<BlockSpan>> spans;
    spans.reserve(names.size());
    for (const auto& name : names)
        spans.push_back(blockSpan(name));
    std::vector<Lines> blocks(names.size());
    std::string buffer;
    std::string_view text;
    for (size_t i = 0; i < spans.size();) {
        if (!spans[i]) {
            ++i;
            continue;
        }
        // Blocks i..j-1 follow one another closely enough to be read together.
        size_t j = i + 1, to = spans[i]->to;
        for (; j < spans.size() && spans[j] && spans[j]->from >= to && spans[j]->from - to <= kBlockGap; ++j)
            to = spans[j]->to;
        if (content_->range(spans[i]->from, to, buffer, text))
            for (size_t k = i; k < j; ++k)
                blocks[k] = blockLines(text.substr(spans[k]->from - spans[i]->from, spans[k]->to - spans[k]->from),
                                       spans[k]->lines);
        i = j;
    }
    return blocks;
}

bool EngineDatabase::isIndexNowEngine(std::string_view name) const {
    const auto* block = content_->findBlock(blockStartLine(name));
    if (!block) return false;
    const auto& lines = content_->indexNowLines;
    const auto after = std::upper_bound(lines.begin(), lines.end(), block->startNumber);
    return after != lines.end() && *after < block->endNumber;
}

std::string EngineDatabase::layoutFault() const {
    bool closed = false;
    content_->linesFrom(0, [&](std::string_view line, size_t) {
        closed = line == kSectionEnd;
        return !closed;
    });
    if (!closed) return "the list of engine names is not closed by a line \"$END$\".";
    for (const auto& name : engineNames()) {
        if (blockSpan(name)) continue;
        const int s = findMarker(blockStartLine(name));
        const int e = findMarker(blockEndLine(name));
        if (s < 0) return "the block of engine \"" + name + "\" has no start line " + blockStartLine(name) + ".";
        if (e < 0) return "the block of engine \"" + name + "\" has no end line " + blockEndLine(name) + ".";
        if (e < s) return "the end line of engine \"" + name + "\" comes before its start line.";
        return "the block of engine \"" + name + "\" has no start line " + blockStartLine(name) +
               " outside every other block and section that its end line follows.";
    }
    return {};
}

std::string engineDatabaseFault(const Lines& lines) {
    EngineDatabase db;
    db.setLines(lines);
    return db.layoutFault();
}

std::string decipherDatabase(std::string cipherText, const std::string& name) {
    Blowfish cipher;
    prepareCipher(cipher);
    return cipher.DecStringInPlace(std::move(cipherText), name);
}

std::string encipherDatabase(std::string_view plainText) {
    Blowfish cipher;
    prepareCipher(cipher);
    return cipher.EncString(plainText);
}

} // namespace lodestar
