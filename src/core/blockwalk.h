#pragma once
// Where an engine database's blocks stand. A marker search alone would take the first line equal to
// "$Post$" for the block of engine Post, which may be the method line "$POST$" of another engine's
// block; so blocks are found by reading the database in order, the way it is written:
//
// - the engine name list, up to the first line that is exactly "$END$";
// - then, at the top level, line by line: the first "$MANUAL$" and the first "$CAT SITES$" open their
//   section, which ends at the next line that is exactly "$END$"; the first "$VERSION$" takes the two
//   version lines after it, but not a line that could open a block (a database written with only one
//   version line); any other line "$X$" opens the block of X, which ends at the next line equal to
//   "$X$END$" ignoring letter case; every other line stands alone;
// - a line opens a section or block only when its end line comes somewhere after it; otherwise it
//   stands alone too (a block cut short hides nothing after it).
//
// A block is found only where this reading meets its start line, so the lines inside a block or a
// section never start another; of two blocks of one name the first counts.
#include "lines.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lodestar {

class BlockWalk {
public:
    // A line's number and where its text starts (a reader of lines in a list uses the number twice).
    struct Place {
        size_t number = 0;
        size_t offset = 0;
    };
    // `startLine` is the block's start line as written; `end` its end line.
    using OnBlock = std::function<void(std::string_view startLine, Place start, Place end)>;
    // A top-level line "$X$" that opens nothing because its end line never follows.
    using OnLoose = std::function<void(std::string_view line, Place at)>;
    // Whether a line equal to `endLine` comes after line `number`: exactly for "$END$", else ignoring
    // letter case.
    using EndFollows = std::function<bool(std::string_view endLine, size_t number)>;

    explicit BlockWalk(OnBlock onBlock, OnLoose onLoose = {});

    // The next line of the database, from line 0 on.
    void take(std::string_view line, Place at);
    // After the last line: when a section or block was opened whose end never came, the line that
    // opened it. The lines after it must then be taken again after resume(), which decides what
    // each opens knowing what follows; until then every section and block was taken as opened.
    std::optional<Place> unfinished() const;
    void resume(EndFollows endFollows);

private:
    enum class State { Names, Top, Version, Section, Block };

    void open(std::string_view line, Place at, State state, std::string endLine);

    OnBlock onBlock_;
    OnLoose onLoose_;
    EndFollows endFollows_;
    State state_ = State::Names;
    int versionLines_ = 0;
    bool manualSeen_ = false, sitesSeen_ = false, versionSeen_ = false;
    std::string endLine_;
    Place openedAt_;
};

// The block of `name` in `lines` as BlockWalk finds it: its start and end line. {start, -1} when the
// name's start line stands at the top level but its end line never follows (a block cut short);
// {-1, -1} when it has neither.
struct BlockLines {
    int start = -1;
    int end = -1;
};
BlockLines findBlock(const Lines& lines, std::string_view name);

} // namespace lodestar
