// The director's mouse layers: registration and the dispatch of keys, buttons,
// moves, the wheel and double clicks to every registered layer.
#include <algorithm>
#include <cfloat>

#include "engine/base/RefPtr.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

template <class Event>
void Director::forEachMouseLayer(Event&& event) {
    // A handler may register or destroy layers: walk a copy, and skip a layer
    // that has left the list since (the serial tells a new layer at a freed
    // address apart). Layers added meanwhile wait for the next event. Each
    // layer is held while its handler runs.
    struct Entry {
        Layer* layer;
        int serial;
    };
    std::vector<Entry> snapshot;
    snapshot.reserve(mouseLayers_.size());
    for (Layer* layer : mouseLayers_) {
        if (layer != nullptr) {
            snapshot.push_back({layer, layer->getSerial()});
        }
    }
    for (const Entry& entry : snapshot) {
        const bool listed = std::find(mouseLayers_.begin(), mouseLayers_.end(), entry.layer) != mouseLayers_.end();
        if (!listed || entry.layer->getSerial() != entry.serial) {
            continue;
        }
        RefPtr<Layer> keep(entry.layer);
        event(entry.layer);
    }
}

void Director::addMouseLayer(Layer* layer) {
    if (layer == nullptr) {
        return;
    }
    const int serial = layer->getSerial();
    const bool listed = std::any_of(mouseLayers_.begin(), mouseLayers_.end(),
                                    [serial](const Layer* l) { return l != nullptr && l->getSerial() == serial; });
    if (listed) {
        return;
    }
    layer->isMouseLayer = true;
    mouseLayers_.push_back(layer);
}

void Director::removeMouseLayer(Layer* layer) {
    auto found = std::find(mouseLayers_.begin(), mouseLayers_.end(), layer);
    if (found == mouseLayers_.end()) {
        return;
    }
    layer->isMouseLayer = false;
    mouseLayers_.erase(found);
}

void Director::dispatchKeyDown(int keyCode) {
    // Held keys repeat; a layer hears a key once until it is released. The
    // press time is never 0, which would read as "not held".
    const float now = std::max(static_cast<float>(tickCount()) / 1000.0f, FLT_MIN);
    forEachMouseLayer([keyCode, now](Layer* layer) {
        float& pressedAt = layer->keyPressTimes[keyCode];
        if (pressedAt <= 0.0f) {
            pressedAt = now;
            layer->onKeyDown(keyCode);
        }
    });
}

void Director::dispatchKeyUp(int keyCode) {
    forEachMouseLayer([keyCode](Layer* layer) {
        layer->onKeyUp(keyCode);
        layer->keyPressTimes[keyCode] = 0.0f;
    });
}

void Director::dispatchLeftMouseDown() {
    forEachMouseLayer([](Layer* layer) {
        layer->leftButtonHeld = true;
        if (!layer->inputDisabled) {
            layer->pressPosition = layer->mousePosition;
            layer->onLeftMouseDown();
        }
    });
}

void Director::dispatchRightMouseDown() {
    forEachMouseLayer([](Layer* layer) {
        layer->rightButtonHeld = true;
        if (!layer->inputDisabled) {
            layer->onRightMouseDown();
        }
    });
}

void Director::dispatchLeftMouseUp() {
    forEachMouseLayer([](Layer* layer) {
        layer->leftButtonHeld = false;
        if (!layer->inputDisabled) {
            layer->onLeftMouseUp();
        }
    });
}

void Director::dispatchRightMouseUp() {
    forEachMouseLayer([](Layer* layer) {
        layer->rightButtonHeld = false;
        if (!layer->inputDisabled) {
            layer->onRightMouseUp();
        }
    });
}

void Director::dispatchMouseMoved(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    // Design units with y up; the letterbox offset is not taken off (the
    // game's exact-fit policy has none).
    const double px = static_cast<double>(x) / designScaleX_;
    const double py = static_cast<double>(designHeight_) - static_cast<double>(y) / designScaleY_;
    forEachMouseLayer([px, py](Layer* layer) {
        const AffineTransform t = layer->worldToLocalTransform();
        layer->mousePosition =
            Point(static_cast<float>(t.a * px + t.c * py + t.tx), static_cast<float>(t.b * px + t.d * py + t.ty));
        if (!layer->inputDisabled) {
            layer->onMouseMoved();
        }
    });
}

void Director::dispatchLeftDoubleClick() {
    forEachMouseLayer([](Layer* layer) { layer->onLeftDoubleClick(); });
}

void Director::dispatchWheel(int delta) {
    if (delta == 0) {
        return;
    }
    forEachMouseLayer([delta](Layer* layer) {
        if (delta > 0) {
            layer->onWheelUp(delta);
        } else {
            layer->onWheelDown(delta);
        }
    });
}

}  // namespace engine
