#pragma once
// The root node of one screen; the director runs exactly one at a time. A
// scene covers the window: its content size is the director's window size.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();

    static Scene* create();

    bool init() override;
};

}  // namespace engine
