/*
 * Holds the single service registry, created empty on first use.
 */
#include "game/graphics/TextureBankServices.h"

namespace game {

TextureBankServices& textureBankServices() {
    static TextureBankServices services;
    return services;
}

}  // namespace game
