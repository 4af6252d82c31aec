/*
 * Makes saved pictures decode afresh by dropping cached textures, either those under the players'
 * folder or, with the flag off, the whole cache.
 */
#include "game/shell/ProfilePictures.h"

#include "engine/render/TextureCache.h"
#include "game/shell/ProfileFolders.h"

namespace game {

bool profilePicturesForgottenAlone = true;

void forgetProfilePictures() {
    engine::TextureCache* cache = engine::TextureCache::instance();
    if (profilePicturesForgottenAlone) {
        cache->removeTexturesInFolder(playersFolder());
    } else {
        cache->removeAllTextures();
    }
}

}  // namespace game
