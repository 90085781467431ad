#pragma once
#include <string>
#include <vector>

namespace lodestar {

// One entry of the builder grid's program value drop-down: the placeholder and what a submission
// fills it with, as its tool tip and the guide's table of placeholders say it.
struct ValueChoice {
    std::string placeholder;
    std::string filledWith;
};

// The value choices in the order offered.
const std::vector<ValueChoice>& valueChoices();
// Their placeholders alone, in the same order.
const std::vector<std::string>& builderValueChoices();

} // namespace lodestar
