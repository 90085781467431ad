#pragma once
#include <stdexcept>
#include <string>

namespace lodestar {

// The one error type of the core: its text is what the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message) {}
};

} // namespace lodestar
