#pragma once
// The components of one node, by name. Every node owns one (created and
// deleted with the node); it stays empty unless something adds a component.
// The first add schedules the owner's per-frame update so its components get
// the frame time; removing all components unschedules it again.

#include <cstdint>
#include <string_view>

#include "engine/scene/SceneForwards.h"

namespace engine {

class Dictionary;

class ComponentContainer {
public:
    // The owner is not retained: it owns the container.
    explicit ComponentContainer(Node* owner);
    virtual ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // Null for an empty name or when nothing is stored under it.
    virtual Component* findComponent(std::string_view name) const;
    // False when the component is null or its name is already taken.
    virtual bool addComponent(Component* component);
    // Calls the component's exit hook, detaches and releases it.
    virtual bool removeComponent(std::string_view name);
    virtual void removeAllComponents();
    virtual void updateComponents(float dt);

    bool isEmpty() const;
    uint32_t count() const;

private:
    Node* owner_;
    Dictionary* components_ = nullptr;
};

}  // namespace engine
