#include "enginedb.h"

#include "blowfish.h"
#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"

namespace lodestar {

namespace {

// Lines that can be markers all start with "$"; only they go into the index.
bool indexable(std::string_view line)
{
    return !line.empty() && line.front() == '$';
}

Lines namesUpToSectionEnd(const Lines& lines, int first)
{
    Lines names;
    for (size_t i = static_cast<size_t>(first); i < lines.size() && lines[i] != kSectionEnd; ++i)
        names.push_back(lines[i]);
    return names;
}

void prepareCipher(Blowfish& cipher)
{
    cipher.LoadIVString(kDatabaseIV);
    cipher.InitialiseString(kDatabaseKey);
}

} // namespace

std::string blockStartLine(std::string_view name)
{
    std::string line;
    line.reserve(name.size() + 2);
    line.append("$").append(name).append("$");
    return line;
}

std::string blockEndLine(std::string_view name)
{
    return blockStartLine(name).append("END$");
}

void EngineDatabase::setLines(Lines lines)
{
    lines_ = std::move(lines);
    markerIndex_.clear();
    markerIndex_.reserve(lines_.size() / 4);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (indexable(lines_[i]))
            markerIndex_.try_emplace(toLowerAscii(lines_[i]), static_cast<int>(i));
}

void EngineDatabase::load(const std::filesystem::path& home)
{
    clear();
    const auto source = home / "DB.ini";
    const auto scratch = home / "Temp";
    Lines lines;
    try {
        Blowfish cipher;
        prepareCipher(cipher);
        cipher.DecFile(source, scratch);
        cipher.Burn();
        lines = readLinesFile(scratch);
    } catch (const Error&) {
        // The plain text must not outlive a failed load either.
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
        throw;
    }
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    setLines(std::move(lines));
    if (const auto fault = layoutFault(); !fault.empty()) {
        clear();
        throw Error("The engine database " + source.string() + " cannot be used: " + fault);
    }
}

Lines EngineDatabase::engineNames() const
{
    return namesUpToSectionEnd(lines_, 0);
}

Lines EngineDatabase::categorySiteNames() const
{
    const int marker = findMarker("$CAT SITES$");
    return marker < 0 ? Lines{} : namesUpToSectionEnd(lines_, marker + 1);
}

std::string EngineDatabase::version() const
{
    const int marker = findMarker("$VERSION$");
    if (marker < 0 || marker + 1 >= lineCount())
        return {};
    return lines_[static_cast<size_t>(marker + 1)];
}

int EngineDatabase::findMarker(std::string_view marker) const
{
    if (!indexable(marker))
        return lodestar::findMarker(lines_, marker);
    const auto it = markerIndex_.find(toLowerAscii(marker));
    return it == markerIndex_.end() ? -1 : it->second;
}

Lines EngineDatabase::engineBlock(std::string_view name) const
{
    const int s = findMarker(blockStartLine(name));
    const int e = findMarker(blockEndLine(name));
    if (s < 0 || e <= s)
        return {};
    return Lines(lines_.begin() + s, lines_.begin() + e);
}

std::string EngineDatabase::layoutFault() const
{
    bool closed = false;
    for (const auto& line : lines_)
        if (line == kSectionEnd) {
            closed = true;
            break;
        }
    if (!closed)
        return "the list of engine names is not closed by a line \"$END$\".";
    for (const auto& name : engineNames()) {
        const int s = findMarker(blockStartLine(name));
        const int e = findMarker(blockEndLine(name));
        if (s < 0)
            return "the block of engine \"" + name + "\" has no start line " + blockStartLine(name) + ".";
        if (e < 0)
            return "the block of engine \"" + name + "\" has no end line " + blockEndLine(name) + ".";
        if (e < s)
            return "the end line of engine \"" + name + "\" comes before its start line.";
    }
    return {};
}

std::string engineDatabaseFault(const Lines& lines)
{
    EngineDatabase db;
    db.setLines(lines);
    return db.layoutFault();
}

std::string decipherDatabase(std::string_view cipherText, const std::string& name)
{
    Blowfish cipher;
    prepareCipher(cipher);
    return cipher.DecString(cipherText, name);
}

std::string encipherDatabase(std::string_view plainText)
{
    Blowfish cipher;
    prepareCipher(cipher);
    return cipher.EncString(plainText);
}

} // namespace lodestar
