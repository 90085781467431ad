#pragma once
#include "core/error.h"

#include <functional>
#include <string>

namespace lodestar::test {

// The message of the Error that `work` throws, or "(no error)".
inline std::string errorText(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace lodestar::test
