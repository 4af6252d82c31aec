/*
 * Components are kept in a dictionary that is made when first needed, and each one's owner pointer
 * shows whether it is attached. Adding sets the owner before the enter hook and removing clears it
 * after the exit hook, so both hooks can reach the node. Hooks and updates may change the
 * container while it is being walked.
 */
#include "engine/scene/ComponentContainer.h"

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace engine {

ComponentContainer::ComponentContainer(Node* owner) : owner_(owner) {}

ComponentContainer::~ComponentContainer() { releaseReference(components_); }

Component* ComponentContainer::findComponent(std::string_view name) const {
    if (name.empty() || components_ == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Component*>(components_->objectForKey(name));
}

bool ComponentContainer::addComponent(Component* component) {
    if (component == nullptr) {
        return false;
    }
    if (components_ == nullptr) {
        components_ = Dictionary::create();
        components_->retain();
        if (Scheduler* scheduler = owner_->getScheduler()) {
            scheduler->scheduleFrameUpdate(owner_, 0, !owner_->isRunning());
        }
    }
    // A taken name is refused before the newcomer is touched, so its owner stays unchanged.
    if (components_->objectForKey(component->getName()) != nullptr) {
        return false;
    }
    component->setOwner(owner_);
    components_->setObjectForKey(component, component->getName());
    component->onEnter();
    return true;
}

bool ComponentContainer::removeComponent(std::string_view name) {
    Component* component = findComponent(name);
    if (component == nullptr) {
        return false;
    }
    // Keeps the component alive through its exit hook and removal, along with a name view that may
    // point into it.
    RefPtr<Component> keep(component);
    component->onExit();
    component->setOwner(nullptr);
    components_->removeObjectForKey(name);
    return true;
}

void ComponentContainer::removeAllComponents() {
    if (components_ != nullptr) {
        // Takes the first element afresh each time, because an exit hook may alter the dictionary.
        // The key is copied since removal ends the element. Here the hook runs after removal, so
        // it can no longer find its component by name.
        while (DictionaryElement* element = components_->first()) {
            RefPtr<Object> object(element->object);
            const std::string name = element->textKey;
            components_->removeObjectForKey(name);
            if (auto* component = dynamic_cast<Component*>(object.get())) {
                component->onExit();
                component->setOwner(nullptr);
            }
        }
    }
    owner_->stopFrameUpdate();
}

void ComponentContainer::updateComponents(float dt) {
    if (components_ == nullptr) {
        return;
    }
    // A component's update may add or remove components.
    std::vector<RefPtr<Component>> components;
    for (DictionaryElement* element = components_->first(); element != nullptr; element = element->next) {
        if (auto* component = dynamic_cast<Component*>(element->object)) {
            components.emplace_back(component);
        }
    }
    for (const RefPtr<Component>& component : components) {
        // Skips a component that an earlier one detached during this pass. One added during the
        // pass waits for the next.
        if (component->getOwner() == owner_) {
            component->update(dt);
        }
    }
}

bool ComponentContainer::isEmpty() const { return count() == 0; }

uint32_t ComponentContainer::count() const { return components_ != nullptr ? components_->count() : 0; }

}  // namespace engine
