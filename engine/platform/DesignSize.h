#pragma once
// The design resolution every screen lays out by: the width and height given
// to the view's last design-resolution call, truncated to int. Both stay 0
// until the view sets them.

namespace engine {

extern int designWidth;
extern int designHeight;

}  // namespace engine
