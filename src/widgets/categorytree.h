#pragma once
#include <vector>

class QTreeWidget;

namespace lodestar {

// The general category tree with a tick box on every node, as the main window's sites page and the
// Engine Builder's options sheet show it. Ticks are read and set by node, in the order of
// generalCategoryNodes() (each top-level node, then its children).
void fillCategoryTree(QTreeWidget* tree);
std::vector<bool> categoryTicks(const QTreeWidget* tree);
// Nodes beyond `ticks` are unticked.
void setCategoryTicks(QTreeWidget* tree, const std::vector<bool>& ticks);

} // namespace lodestar
