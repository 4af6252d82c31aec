/*
 * Holds the single set of hooks, built on first use and shared by callers.
 */
#include "engine/render/RenderHooks.h"

namespace engine {

RenderHooks& renderHooks() {
    static RenderHooks hooks;
    return hooks;
}

float renderContentScale() {
    const RenderHooks& hooks = renderHooks();
    return hooks.contentScaleFactor ? hooks.contentScaleFactor() : 1.0f;
}

}  // namespace engine
