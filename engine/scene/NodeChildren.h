#pragma once
// Walks the direct children of a node that are of type T (a node class or an
// interface such as RGBAProtocol), in child order; children of other kinds
// are skipped. Batch nodes use it to keep their members in step with the
// tree. The visitor must not add or remove children of `node`.
//
//   forEachChildOfType<Sprite>(node, [](Sprite* child) { ... });

#include <cstdint>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

namespace engine {

template <class T, class Visit>
void forEachChildOfType(const Node* node, Visit&& visit) {
    const Array* children = node->getChildren();
    if (children == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        if (auto* child = dynamic_cast<T*>(static_cast<Node*>(children->objectAt(i)))) {
            visit(child);
        }
    }
}

}  // namespace engine
