#include "enginedb.h"

#include "blowfish.h"
#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"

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

Lines namesUpToSectionEnd(const std::vector<std::string_view>& lines, size_t first) {
    Lines names;
    for (size_t i = first; i < lines.size() && lines[i] != kSectionEnd; ++i)
        names.emplace_back(lines[i]);
    return names;
}

// FNV-1a over the bytes with ASCII letters folded, so case variants of a marker share a slot chain.
uint64_t foldedHash(std::string_view text) {
    uint64_t hash = 1469598103934665603ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(toLowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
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
    lines_.clear();
    lines_.reserve(owned->size() / 24 + 16); // typical line length; saves most regrowth
    forEachLine(*owned, [&](std::string_view line) { lines_.push_back(line); });
    text_ = std::move(owned);
    buildIndex();
}

void EngineDatabase::buildIndex() {
    size_t candidates = 0;
    for (auto line : lines_)
        candidates += indexable(line);
    size_t capacity = 16;
    while (capacity < candidates * 2)
        capacity *= 2;
    slots_.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!indexable(lines_[i])) continue;
        for (size_t slot = foldedHash(lines_[i]) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0) {
                slots_[slot] = static_cast<uint32_t>(i + 1);
                break;
            }
            if (equalsIgnoreCase(lines_[slots_[slot] - 1], lines_[i]))
                break; // an earlier line already answers this marker
        }
    }
}

int EngineDatabase::indexLookup(std::string_view marker, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
        if (equalsIgnoreCase(lines_[slots_[slot] - 1], marker)) return static_cast<int>(slots_[slot] - 1);
    return -1;
}

void EngineDatabase::load(const std::filesystem::path& home) {
    clear();
    const auto source = home / "DB.ini";
    // Deciphered in memory: a scratch file in the home would be shared by every program using it.
    std::string text = decipherDatabase(readFile(source), source.string());
    setText(std::move(text));
    if (const auto fault = layoutFault(); !fault.empty()) {
        clear();
        throw Error("The engine database " + source.string() + " cannot be used: " + fault);
    }
}

Lines EngineDatabase::engineNames() const {
    return namesUpToSectionEnd(lines_, 0);
}

Lines EngineDatabase::categorySiteNames() const {
    const int marker = findMarker("$CAT SITES$");
    return marker < 0 ? Lines{} : namesUpToSectionEnd(lines_, static_cast<size_t>(marker) + 1);
}

std::string EngineDatabase::version() const {
    const int marker = findMarker("$VERSION$");
    if (marker < 0 || marker + 1 >= lineCount()) return {};
    return std::string(lines_[static_cast<size_t>(marker + 1)]);
}

int EngineDatabase::findMarker(std::string_view marker) const {
    if (indexable(marker)) return indexLookup(marker, foldedHash(marker));
    for (size_t i = 0; i < lines_.size(); ++i)
        if (equalsIgnoreCase(lines_[i], marker)) return static_cast<int>(i);
    return -1;
}

Lines EngineDatabase::engineBlock(std::string_view name) const {
    const int s = findMarker(blockStartLine(name));
    const int e = findMarker(blockEndLine(name));
    if (s < 0 || e <= s) return {};
    return Lines(lines_.begin() + s, lines_.begin() + e);
}

std::string EngineDatabase::layoutFault() const {
    bool closed = false;
    for (const auto& line : lines_)
        if (line == kSectionEnd) {
            closed = true;
            break;
        }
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

std::string decipherDatabase(std::string_view cipherText, const std::string& name) {
    Blowfish cipher;
    prepareCipher(cipher);
    return cipher.DecString(cipherText, name);
}

std::string encipherDatabase(std::string_view plainText) {
    Blowfish cipher;
    prepareCipher(cipher);
    return cipher.EncString(plainText);
}

} // namespace lodestar
