#pragma once
#include "builder/builderdatabase.h"
#include "core/choicelists.h"

#include <string>

namespace lodestar::test {

// The node of the general category tree with this name under this parent (empty: a top-level node).
inline int categoryNode(const std::string& parent, const std::string& name) {
    const auto& nodes = generalCategoryNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& n = nodes[i];
        const std::string parentName = n.parent < 0 ? "" : nodes[static_cast<size_t>(n.parent)].name;
        if (n.name == name && parentName == parent) return static_cast<int>(i);
    }
    return -1;
}

// The engine A of the store example: H, P, Q, three rows (one without a value), POST, 45 days, no adult.
inline EngineEditor exampleEngine(const std::string& name = "A") {
    EngineEditor e;
    e.engineName = name;
    e.homeUrl = "H";
    e.submitUrl = "P";
    e.submitCgi = "Q";
    e.rows = {{"url", "$URL$"}, {"note", ""}, {"lang", "en"}, {}};
    e.days = "45";
    return e;
}

} // namespace lodestar::test
