#include "blockwalk.h"

#include "markers.h"
#include "text.h"

#include <unordered_map>
#include <utility>

namespace lodestar {

namespace {

// "$" + something + "$": the only lines that can open a section or a block.
bool opensSomething(std::string_view line) {
    return line.size() >= 3 && line.front() == '$' && line.back() == '$';
}

} // namespace

BlockWalk::BlockWalk(OnBlock onBlock, OnLoose onLoose)
    : onBlock_(std::move(onBlock))
    , onLoose_(std::move(onLoose)) {}

void BlockWalk::open(std::string_view line, Place at, State state, std::string endLine) {
    // Until resume() says what follows, a line is taken to open what it names; unfinished() owns up
    // to the one taken wrongly, which is still open at the end.
    if (endFollows_ && !endFollows_(endLine, at.number)) {
        if (onLoose_) onLoose_(line, at);
        return;
    }
    state_ = state;
    endLine_ = std::move(endLine);
    openedAt_ = at;
}

void BlockWalk::take(std::string_view line, Place at) {
    switch (state_) {
    case State::Names:
        if (line == kSectionEnd) state_ = State::Top;
        return;
    case State::Version:
        // A database with a version line short starts its blocks early: a line that could open
        // something is read at the top level.
        if (!opensSomething(line)) {
            if (--versionLines_ == 0) state_ = State::Top;
            return;
        }
        state_ = State::Top;
        break;
    case State::Section:
        if (line == kSectionEnd) state_ = State::Top;
        return;
    case State::Block:
        if (line.size() == endLine_.size() && equalsIgnoreCase(line, endLine_)) {
            state_ = State::Top;
            onBlock_(std::string_view(endLine_).substr(0, endLine_.size() - 4), openedAt_, at);
        }
        return;
    case State::Top:
        break;
    }
    if (!opensSomething(line)) return;
    if (!versionSeen_ && equalsIgnoreCase(line, "$VERSION$")) {
        versionSeen_ = true;
        state_ = State::Version;
        versionLines_ = 2;
    } else if (!manualSeen_ && equalsIgnoreCase(line, "$MANUAL$")) {
        manualSeen_ = true;
        open(line, at, State::Section, std::string(kSectionEnd));
    } else if (!sitesSeen_ && equalsIgnoreCase(line, "$CAT SITES$")) {
        sitesSeen_ = true;
        open(line, at, State::Section, std::string(kSectionEnd));
    } else {
        // The end line keeps the start line's letters, so the block's name can be handed on from it.
        open(line, at, State::Block, std::string(line).append("END$"));
    }
}

std::optional<BlockWalk::Place> BlockWalk::unfinished() const {
    if (state_ == State::Section || state_ == State::Block) return openedAt_;
    return std::nullopt;
}

void BlockWalk::resume(EndFollows endFollows) {
    if (onLoose_ && state_ == State::Block)
        onLoose_(std::string_view(endLine_).substr(0, endLine_.size() - 4), openedAt_);
    state_ = State::Top;
    endFollows_ = std::move(endFollows);
}

BlockLines findBlock(const Lines& lines, std::string_view name) {
    BlockLines found, loose;
    const auto isName = [&](std::string_view startLine) {
        return startLine.size() == name.size() + 2 && equalsIgnoreCase(startLine.substr(1, name.size()), name);
    };
    BlockWalk walk(
        [&](std::string_view startLine, BlockWalk::Place start, BlockWalk::Place end) {
            if (found.start < 0 && isName(startLine))
                found = {static_cast<int>(start.number), static_cast<int>(end.number)};
        },
        [&](std::string_view line, BlockWalk::Place at) {
            if (loose.start < 0 && isName(line)) loose.start = static_cast<int>(at.number);
        });
    const auto walkFrom = [&](size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
            walk.take(lines[i], {i, i});
    };
    walkFrom(0);
    if (const auto open = walk.unfinished()) {
        // Where each line that could end something stands last.
        std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> last;
        size_t lastSectionEnd = 0;
        bool anySectionEnd = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!opensSomething(lines[i])) continue;
            last[lines[i]] = i;
            if (lines[i] == kSectionEnd) {
                lastSectionEnd = i;
                anySectionEnd = true;
            }
        }
        walk.resume([&](std::string_view endLine, size_t number) {
            if (endLine == kSectionEnd) return anySectionEnd && lastSectionEnd > number;
            const auto it = last.find(endLine);
            return it != last.end() && it->second > number;
        });
        walkFrom(open->number + 1);
    }
    return found.start >= 0 ? found : loose;
}

} // namespace lodestar
