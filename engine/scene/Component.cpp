/*
 * Holds a component's name and gives subclasses do-nothing defaults for its hooks.
 */
#include "engine/scene/Component.h"

#include <utility>

namespace engine {

Component::Component(std::string name) : name_(std::move(name)) {}

void Component::update(float) {}

void Component::onEnter() {}

void Component::onExit() {}

}  // namespace engine
