#include "capturedfields.h"

#include "fieldproposals.h"

#include <algorithm>

namespace lodestar {

std::vector<LearnedField> capturedFields(const std::vector<FieldRow>& captured, const LearnedForm& learned) {
    std::vector<LearnedField> out;
    const auto& fields = learned.fields;
    for (const auto& row : captured) {
        LearnedField field{row, false};
        const auto same = std::find_if(fields.begin(), fields.end(), [&row](const LearnedField& f) {
            return f.proposed && f.row.serverValue == row.serverValue;
        });
        // What the person typed as a placeholder stands (a limit marker too).
        if (same != fields.end() && placeholderOf(row.programValue).empty()) field = *same;
        out.push_back(std::move(field));
    }
    return out;
}

} // namespace lodestar
