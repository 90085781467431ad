#include "enginedb.h"

#include "blowfish.h"
#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"

#include <algorithm>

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

// Where the line after the one at `offset` of `size` bytes starts: past its "\r\n", "\r" or "\n".
size_t nextLineOffset(std::string_view text, size_t offset, size_t size) {
    size_t next = offset + size;
    if (next < text.size() && text[next] == '\r') {
        ++next;
        if (next < text.size() && text[next] == '\n') ++next;
    } else if (next < text.size() && text[next] == '\n') {
        ++next;
    }
    return next;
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

void EngineDatabase::setText(std::string text) {
    auto owned = std::make_shared<const std::string>(std::move(text));
    text_ = std::move(owned);
    const std::string_view whole(*text_);
    textEnd_ = std::min(whole.find('\0'), whole.size());
    lineCount_ = 0;
    used_ = 0;
    slots_.assign(1024, Line{});
    // Offsets are kept in 32 bits; a database is bounded far below 4 GB when it is read.
    forEachLine(whole, [&](std::string_view line) {
        const Line at{static_cast<uint32_t>(line.data() - whole.data()), static_cast<uint32_t>(line.size()),
                      static_cast<uint32_t>(lineCount_++)};
        if (indexable(line)) indexLine(at);
    });
}

void EngineDatabase::indexLine(const Line& line) {
    if ((used_ + 1) * 2 > slots_.size()) {
        // Grown before it is half full, so probe chains stay short.
        std::vector<Line> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Line& kept : old)
            if (kept.size != 0) indexLine(kept);
    }
    const std::string_view text = textOf(line);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = foldedHash(text) & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot].size == 0) {
            slots_[slot] = line;
            ++used_;
            return;
        }
        // An earlier line already answers this marker (rehashing keeps the first one as well).
        if (equalsIgnoreCase(textOf(slots_[slot]), text)) {
            if (slots_[slot].number > line.number) slots_[slot] = line;
            return;
        }
    }
}

const EngineDatabase::Line* EngineDatabase::indexLookup(std::string_view marker) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = foldedHash(marker) & mask; slots_[slot].size != 0; slot = (slot + 1) & mask)
        if (slots_[slot].size == marker.size() && equalsIgnoreCase(textOf(slots_[slot]), marker))
            return &slots_[slot];
    return nullptr;
}

template <typename Take> void EngineDatabase::linesFrom(size_t offset, Take&& take) const {
    if (offset >= textEnd_) return;
    // The text from a line's start splits into the same lines as the whole text does from there.
    forEachLineWhile(std::string_view(*text_).substr(offset, textEnd_ - offset), take);
}

Lines EngineDatabase::lines() const {
    return splitLines(std::string_view(*text_).substr(0, textEnd_));
}

void EngineDatabase::load(const std::filesystem::path& home) {
    clear();
    const auto source = home / "DB.ini";
    // Deciphered in memory: a scratch file in the home would be shared by every program using it.
    setText(decipherDatabase(readFile(source), source.string()));
    if (const auto fault = layoutFault(); !fault.empty()) {
        clear();
        throw Error("The engine database " + source.string() + " cannot be used: " + fault);
    }
}

Lines EngineDatabase::namesAfter(size_t offset) const {
    Lines names;
    linesFrom(offset, [&](std::string_view line) {
        if (line == kSectionEnd) return false;
        names.emplace_back(line);
        return true;
    });
    return names;
}

Lines EngineDatabase::engineNames() const {
    return namesAfter(0);
}

Lines EngineDatabase::categorySiteNames() const {
    const Line* marker = indexLookup("$CAT SITES$");
    return marker ? namesAfter(nextLineOffset(*text_, marker->offset, marker->size)) : Lines{};
}

std::string EngineDatabase::version() const {
    const Line* marker = indexLookup("$VERSION$");
    if (!marker || marker->number + 1 >= lineCount_) return {};
    std::string version;
    linesFrom(nextLineOffset(*text_, marker->offset, marker->size), [&](std::string_view line) {
        version = line;
        return false;
    });
    return version;
}

int EngineDatabase::findMarker(std::string_view marker) const {
    if (indexable(marker)) {
        const Line* line = indexLookup(marker);
        return line ? static_cast<int>(line->number) : -1;
    }
    int number = -1, at = 0;
    linesFrom(0, [&](std::string_view line) {
        if (equalsIgnoreCase(line, marker)) {
            number = at;
            return false;
        }
        ++at;
        return true;
    });
    return number;
}

Lines EngineDatabase::engineBlock(std::string_view name) const {
    const Line* s = indexLookup(blockStartLine(name));
    const Line* e = indexLookup(blockEndLine(name));
    if (!s || !e || e->number <= s->number) return {};
    Lines block;
    block.reserve(e->number - s->number);
    forEachLine(std::string_view(*text_).substr(s->offset, e->offset - s->offset),
                [&](std::string_view line) { block.emplace_back(line); });
    return block;
}

std::string EngineDatabase::layoutFault() const {
    bool closed = false;
    linesFrom(0, [&](std::string_view line) {
        closed = line == kSectionEnd;
        return !closed;
    });
    if (!closed) return "the list of engine names is not closed by a line \"$END$\".";
    for (const auto& name : engineNames()) {
        const int s = findMarker(blockStartLine(name));
        const int e = findMarker(blockEndLine(name));
        if (s < 0) return "the block of engine \"" + name + "\" has no start line " + blockStartLine(name) + ".";
        if (e < 0) return "the block of engine \"" + name + "\" has no end line " + blockEndLine(name) + ".";
        if (e < s) return "the end line of engine \"" + name + "\" comes before its start line.";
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
