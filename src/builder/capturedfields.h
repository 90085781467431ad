#pragma once
// A form the Engine Builder's browser sent, as the field grid shows it once the page it came from is
// read: the fields get the proposals the page's form makes, as when it is read without sending it.
#include "formlearning.h"

#include <vector>

namespace lodestar {

// The captured rows (captureForm's, a placeholder typed into the page already as that placeholder),
// each that holds no placeholder taking the proposal `learned` (the form as the page holds it) makes
// for the field of the same name, marked as a proposal. Rows keep their order and names as sent.
std::vector<LearnedField> capturedFields(const std::vector<FieldRow>& captured, const LearnedForm& learned);

} // namespace lodestar
