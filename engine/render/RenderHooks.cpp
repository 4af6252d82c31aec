#include "engine/render/RenderHooks.h"

namespace engine {

RenderHooks& renderHooks() {
    static RenderHooks hooks;
    return hooks;
}

}  // namespace engine
