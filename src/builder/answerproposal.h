#pragma once
// What the Engine Builder offers a person as the text that tells an engine's answer apart, once they
// have judged a test's answer a success ("$PASSED$") or a failure ("$FAILED$").
#include <cstddef>
#include <string>
#include <string_view>

namespace lodestar {

// The most words a proposal holds: enough to tell a page apart, short enough to survive a page's
// wording changing around it.
inline constexpr size_t kProposalWords = 12;

// The text proposed from `answer`, the engine's answer to a test: its title, else its first heading,
// else the first words it shows where the submit page shows others (the message a form shown again
// carries), whichever comes first that the text of `submitPage` lacks; at most kProposalWords words.
// Texts are as the answer shows them (tags gone, character references decoded, white space collapsed),
// and only one the run finds in that answer (answerverdict.h) is proposed. Empty when the answer shows
// nothing the submit page does not.
std::string proposeAnswerText(std::string_view answer, std::string_view submitPage);

} // namespace lodestar
