// The Engine Builder's proposal of a "$PASSED$" or "$FAILED$" text from an engine's answer and its
// submit page: the input is the answer, a line "%%", and the submit page.
#include "builder/answerproposal.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/answerverdict.h"

#include <algorithm>

using namespace lodestar;

LODESTAR_FUZZ_TARGET(answer_proposal) {
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 2);
    const std::string proposed = proposeAnswerText(parts[0], parts[1]);
    if (proposed.empty()) return 0;
    fuzz::require(proposed.front() != ' ' && proposed.back() != ' ', "a proposal is not trimmed");
    fuzz::require(proposed.find("  ") == std::string::npos, "two spaces in a row in a proposal");
    fuzz::require(static_cast<size_t>(std::count(proposed.begin(), proposed.end(), ' ')) < kProposalWords,
                  "a proposal longer than its words allow");
    // What is proposed from an answer is what a run then finds in it.
    fuzz::require(judgeAnswer({"E", "$PASSED$", proposed, "$END$"}, parts[0]).passed,
                  "a proposal the answer it came from does not pass");
    return 0;
}
