#pragma once
// A piece of behaviour attached to a node by name through its component
// container. While a node has components it is updated every frame and passes
// the frame time on to each of them. Subclasses override the hooks.

#include <string>

#include "engine/base/Object.h"
#include "engine/scene/SceneForwards.h"

namespace engine {

class Component : public Object {
public:
    explicit Component(std::string name);

    const std::string& getName() const { return name_; }
    // The node holding the component; null while it is not attached.
    Node* getOwner() const { return owner_; }
    void setOwner(Node* owner) { owner_ = owner; }

    // The frame's seconds, while attached. Empty here.
    void update(float dt) override;
    // After the component is attached. Empty here.
    virtual void onEnter();
    // Before the component is detached. Empty here.
    virtual void onExit();

private:
    std::string name_;
    Node* owner_ = nullptr;
};

}  // namespace engine
