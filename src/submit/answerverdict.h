#pragma once
#include "core/lines.h"

#include <string>
#include <string_view>

namespace lodestar {

// Whether an engine took the site, read from its final answer.
struct Verdict {
    bool passed = true;
    std::string reason; // why not: `Answer lacks "TEXT"`, `Answer says "TEXT"`, ...
};

// The reasons a verdict and a login give.
inline constexpr std::string_view kAsksToLogIn = "The engine asks to log in";
inline constexpr std::string_view kLoginRefused = "Login refused";

// Judges the final answer (its status below 400; `body` as received) of the engine whose request
// record is `record`: an answer holding a text of its "$FAILED$" section failed; with a "$PASSED$"
// section it passed only when it holds one of those texts. Texts are found ignoring letter case, in
// the body as sent or in its text as shown. An engine that names none of "$PASSED$", "$FAILED$" and
// "$LOGIN$" passed unless its answer is a login page.
Verdict judgeAnswer(const Lines& record, std::string_view body);

} // namespace lodestar
