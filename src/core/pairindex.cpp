#include "pairindex.h"

#include "text.h"

namespace lodestar {

PairList& PairIndex::index() {
    if (!index_ || indexedSize_ != pairs_.size()) {
        index_.emplace(pairs_);
        indexedSize_ = pairs_.size();
    }
    return *index_;
}

const std::string* PairIndex::find(std::string_view name) {
    for (bool fresh = false;; fresh = true) {
        const std::string* value = index().find(name);
        if (!value) return nullptr;
        const auto line = static_cast<size_t>(value - pairs_.data());
        if (equalsIgnoreCase(pairs_[line - 1], name)) return value;
        if (fresh) return nullptr;
        drop();
    }
}

void PairIndex::set(const std::string& name, const std::string& value) {
    if (const std::string* found = find(name)) {
        pairs_[static_cast<size_t>(found - pairs_.data())] = value;
        return;
    }
    index().set(name, value);
    indexedSize_ = pairs_.size();
}

} // namespace lodestar
