#pragma once
#include <string>
#include <vector>

namespace lodestar {

// The profile's language list; project files store positions in it.
const std::vector<std::string>& languages();
inline constexpr int kEnglishLanguage = 29;

// The profile's country list: two-letter code, three spaces, name; project files store positions.
const std::vector<std::string>& countries();
inline constexpr int kUnitedStatesCountry = 221;

// The general category table: top-level categories with their sub-categories, in tree order.
struct GeneralCategory {
    std::string name;
    std::vector<std::string> children;
};
const std::vector<GeneralCategory>& generalCategories();

// The general category tree flattened in tree order: each top-level node, then its children.
struct CategoryNode {
    std::string name;
    int parent = -1; // index of the parent node, -1 for a top-level node
};
const std::vector<CategoryNode>& generalCategoryNodes();

// The Auto Pick box's entries: each top-level name followed by its children, "::::::" between groups.
std::vector<std::string> autoPickEntries();

} // namespace lodestar
