#pragma once
// Drawing under a picture: while on, every blend pair set through the GL
// state cache (setBlendFunction) draws under what the target holds instead
// of over it: each pixel adds the source only where the target is not yet
// opaque (colour (1 - target alpha) x source + target). A premultiplied
// source (ONE, ONE_MINUS_SRC_ALPHA), or one written opaque (ONE, ZERO), also
// raises the target's alpha by what it covers; an additive one (ONE, ONE)
// adds light only. Drawing a stack of such layers under a picture, top
// layer first, leaves the picture over the stack, as if it had been drawn
// last. Other pairs draw over as before. Turning it on or off forgets the
// cached pair. Main thread only.

#include <cstdint>

namespace engine {

void setBlendDrawnUnder(bool under);
bool blendDrawnUnder();

// The GL call behind it (glBlendFuncSeparate by default; tests record it).
using BlendFuncSeparateCall = void (*)(uint32_t source, uint32_t destination, uint32_t alphaSource,
                                       uint32_t alphaDestination);
void setBlendFuncSeparateCall(BlendFuncSeparateCall call);

}  // namespace engine
