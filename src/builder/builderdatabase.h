#pragma once
#include "engineeditor.h"

#include <string>
#include <utility>

namespace lodestar {

// The Engine Builder's own engine database, held as lines in the layout of the shipped database and
// edited engine by engine. It is independent of the database the main window runs with.
class BuilderDatabase {
public:
    // The database without engines: names, manual and category-site sections empty, then the two
    // version lines.
    static Lines emptyLines(const std::string& databaseVersion = {}, const std::string& programVersion = {});

    BuilderDatabase()
        : lines_(emptyLines()) {}

    const Lines& lines() const { return lines_; }
    // Takes the lines of an opened file, unchanged since; throws Error when the list of engine names
    // is not closed by "$END$", leaving the database as it was.
    void replace(Lines lines);
    // A new database without engines, not saved anywhere yet.
    void reset(const std::string& databaseVersion, const std::string& programVersion) {
        lines_ = emptyLines(databaseVersion, programVersion);
        markModified();
    }

    // Whether the database changed since it was opened or last saved; `revision` tells one change
    // from the next, so an answer given about one state is not taken for a later one.
    bool isModified() const { return revision_ != savedRevision_; }
    unsigned long revision() const { return revision_; }
    void markModified() { ++revision_; }
    void markSaved() { savedRevision_ = revision_; }

    // The two lines after "$VERSION$": the database's version and the program version it is for.
    std::pair<std::string, std::string> versions() const;
    // Changes them (a database without the marker gets it after its category-site list); a change
    // counts only when a line differs.
    void setVersions(const std::string& databaseVersion, const std::string& programVersion);

    // The engine names in database order, and as the builder's list shows them.
    Lines engineNames() const;
    Lines sortedEngineNames() const;
    int engineCount() const { return static_cast<int>(engineNames().size()); }
    // The listed name equal to `name` ignoring letter case, or empty.
    std::string listedName(const std::string& name) const;

    // Why this engine name would break the database, or empty when it can be stored.
    static std::string nameFault(const std::string& name);
    // Why the editor's content would break the database, or empty: the name's faults, a line break in
    // a one-line value (it would shift every line after it in the block) or a list entry "$END$" (it
    // would end its section early). Anything else is stored as typed.
    static std::string editorFault(const EngineEditor& editor);

    // Makes the editor's content the block of the engine it names: a listed engine of that name
    // (letter case aside) goes first, the name heads the name list and the block goes to the end.
    // Throws Error (nothing changed) when the content is refused (editorFault).
    void store(const EngineEditor& editor);
    // The editor's content for a listed engine, read from its block by position. Throws Error
    // saying why when the engine is not listed or its block is missing or cut short.
    EngineEditor load(const std::string& name) const;
    // The engine's block from its start line up to, not including, its end line, as the request
    // builder reads it; empty when it has none or its end line is missing.
    Lines engineBlock(const std::string& name) const;
    // Takes the engine's name lines, blocks and category-site entries out of the database (a file
    // edited by hand may hold more than one of each).
    void remove(const std::string& name);

private:
    // Where the block of an engine stands: its start and end line, -1 for one not found.
    struct BlockRange {
        int start;
        int end;
    };
    BlockRange blockRange(const std::string& name) const;
    int nameListEnd() const;
    void removeLines(const std::string& name);

    Lines lines_;
    unsigned long revision_ = 0;
    unsigned long savedRevision_ = 0;
};

} // namespace lodestar
