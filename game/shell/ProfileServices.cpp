/*
 * Holds the single registry, built empty on the first call.
 */
#include "game/shell/ProfileServices.h"

namespace game {

ProfileServices& profileServices() {
    static ProfileServices services;
    return services;
}

}  // namespace game
