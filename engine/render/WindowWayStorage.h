#pragma once
// Render targets kept the way the window is. Mesa keeps a window's
// framebuffer top row first and in BGRA order, and a render target bottom
// row first in RGBA: on the software rasteriser every copy of a target into
// the window (glBlitFramebuffer) is then a drawn full-size pass, where
// between two targets kept alike it is a memory copy. With
// GL_MESA_framebuffer_flip_y a target's framebuffer draws top row first and
// its texture can take BGRA storage: its copy into the window is then a
// memory copy too. What is drawn into such a target lands where it would
// in any other (drawing, clears, read-backs and framebuffer copies follow
// the framebuffer's way up), but its texture's rows run top first, so what
// samples it flips them: Texture2D::rowsTopFirst says so, and sprites turn
// their vertical flip round for it.
//
// Main thread, with the GL context current.

#include <cstdint>

namespace engine {

// On (the default): the targets that are mostly copied into the window (see
// AAScene) are kept its way where the driver can; off: as every other one.
// TESSARY_TARGETS_WINDOW_WAY=0 turns it off for the process.
extern bool targetsKeptWindowWay;

// Whether the current context can keep a framebuffer top row first.
bool windowWayStorageAvailable();

// Gives `texture` (attached to no framebuffer yet) blank BGRA storage of
// width x height and attaches it as the colour of `framebuffer`, which then
// draws top row first; the framebuffer binding is put back. False where the
// context cannot: the texture is then left as it was, or, when the
// framebuffer would not be complete that way, given blank RGBA storage and
// detached again.
bool attachWindowWay(uint32_t framebuffer, uint32_t texture, int width, int height);

}  // namespace engine
