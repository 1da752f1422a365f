/*
 * Builds and reorders the library tree: each node owns its children through unique pointers, and
 * each child keeps a raw pointer back to its parent. addChild and takeChildrenOf set that pointer,
 * and index() and moveTo() read it. Reordering moves only the owning pointers inside the parent's
 * vector, so a node's address stays the same after any move.
 */
#include "library/LibraryNode.h"

#include <unordered_map>

#include <algorithm>

LibraryNode::LibraryNode(QString caption, QString path, NodeKind kind)
    : caption_(std::move(caption)), path_(std::move(path)), kind_(kind) {}

LibraryNode* LibraryNode::addChild(std::unique_ptr<LibraryNode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    // Returns the raw pointer after the move, since `child` is empty by then; it stays valid while
    // the parent keeps the node, even if the vector reallocates.
    return children_.back().get();
}

LibraryNode* LibraryNode::addChild(const QString& caption, const QString& path, NodeKind kind) {
    return addChild(std::make_unique<LibraryNode>(caption, path, kind));
}

void LibraryNode::removeChild(int index) {
    children_.erase(children_.begin() + index);
}

void LibraryNode::clearChildren() {
    children_.clear();
    // The flag goes back to false together with the children, so childrenLoaded() never reports
    // children that are gone.
    childrenLoaded_ = false;
}

void LibraryNode::takeChildrenOf(LibraryNode& other) {
    children_ = std::move(other.children_);
    other.children_.clear();
    // Each taken child is pointed at this node; otherwise its parent_ would still name `other`,
    // and index() and moveTo() would search the wrong sibling list.
    for (const auto& child : children_)
        child->parent_ = this;
    childrenLoaded_ = other.childrenLoaded_;
    other.childrenLoaded_ = false;
}

LibraryNode* LibraryNode::childWithPath(const QString& path) const {
    for (const auto& child : children_)
        if (child->path() == path)
            return child.get();
    return nullptr;
}

int LibraryNode::index() const {
    if (!parent_)
        return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void LibraryNode::moveTo(int index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    const int from = this->index();
    // Example: with three siblings, moveTo(7) gives to = 2 and moveTo(-1) gives 0. Erasing first
    // and then inserting at `to` leaves the node exactly at `to`: A moved to 2 among A,B,C gives
    // B,C then B,C,A.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to)
        return;
    auto self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void LibraryNode::moveToFront(const std::vector<LibraryNode*>& children) {
    std::unordered_map<const LibraryNode*, size_t> positions;
    positions.reserve(children_.size());
    // Maps each child's address to its slot, so each node in `children` is found in constant time.
    for (size_t i = 0; i < children_.size(); ++i)
        positions.emplace(children_[i].get(), i);
    std::vector<std::unique_ptr<LibraryNode>> reordered;
    reordered.reserve(children_.size());
    for (LibraryNode* child : children) {
        const auto found = positions.find(child);
        // A child taken already leaves a null slot behind, so a pointer given twice moves once,
        // and a pointer to no child is ignored. Example: A,B,C,D with {C,A} gives C,A,B,D.
        if (found != positions.end() && children_[found->second])
            reordered.push_back(std::move(children_[found->second]));
    }
    for (auto& rest : children_)
        if (rest)
            reordered.push_back(std::move(rest));
    children_ = std::move(reordered);
}
