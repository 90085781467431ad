/*
 * Fills a QTreeWidget with the general categories on two levels, every node tickable and unticked,
 * and turns the ticks into a flat vector and back. Reading and writing both walk the tree through
 * forEachNode, so the indices match generalCategoryNodes() when the tree was filled by
 * fillCategoryTree.
 */
#include "categorytree.h"

#include "core/choicelists.h"
#include "qtext.h"

#include <QTreeWidget>

namespace lodestar {

namespace {

QTreeWidgetItem* tickableNode(const std::string& name) {
    auto* item = new QTreeWidgetItem(QStringList{toQ(name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// The tree's nodes in tree order, as generalCategoryNodes().
template <typename Visit> void forEachNode(const QTreeWidget* tree, Visit&& visit) {
    // The index runs across both levels: with top A (children a1, a2) and top B, A=0, a1=1, a2=2,
    // B=3. Grandchildren are not visited.
    size_t index = 0;
    for (int t = 0; t < tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* top = tree->topLevelItem(t);
        visit(top, index++);
        for (int c = 0; c < top->childCount(); ++c)
            visit(top->child(c), index++);
    }
}

} // namespace

void fillCategoryTree(QTreeWidget* tree) {
    for (const auto& category : generalCategories()) {
        auto* top = tickableNode(category.name);
        for (const auto& child : category.children)
            top->addChild(tickableNode(child));
        tree->addTopLevelItem(top);
    }
}

std::vector<bool> categoryTicks(const QTreeWidget* tree) {
    // Sized by generalCategoryNodes(), so tree nodes beyond that count are ignored and absent
    // nodes stay false.
    std::vector<bool> ticks(generalCategoryNodes().size());
    forEachNode(tree, [&](const QTreeWidgetItem* node, size_t index) {
        if (index < ticks.size()) ticks[index] = node->checkState(0) == Qt::Checked;
    });
    return ticks;
}

void setCategoryTicks(QTreeWidget* tree, const std::vector<bool>& ticks) {
    forEachNode(tree, [&](QTreeWidgetItem* node, size_t index) {
        const bool ticked = index < ticks.size() && ticks[index];
        node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    });
}

} // namespace lodestar
