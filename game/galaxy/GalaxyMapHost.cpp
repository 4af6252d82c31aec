/*
 * Keeps one borrowed pointer, null until set; nothing here deletes the host.
 */
#include "game/galaxy/GalaxyMapHost.h"

namespace game {

namespace {
GalaxyMapHost* shownMap = nullptr;
}  // namespace

GalaxyMapHost* galaxyMapHost() {
    return shownMap;
}

void setGalaxyMapHost(GalaxyMapHost* host) {
    shownMap = host;
}

}  // namespace game
