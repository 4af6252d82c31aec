#pragma once
// The fleet's marker on the galaxy map: a sprite of the invisible picture
// "empty_sprite.png", which the map places and turns with the fleet. The
// player profile holds one and reaches it through ProfileServices, so that it
// stays free of the engine's drawing code; the start-up registers the maker.

namespace engine {
class Sprite;
}

namespace game {

inline constexpr const char* fleetMarkerPicture = "empty_sprite.png";

// Autoreleased; null (logged by the sprite loader) when the picture is missing.
engine::Sprite* createFleetMarkerSprite();

// Points ProfileServices::createFleetMarkerSprite at createFleetMarkerSprite.
void registerFleetMarker();

}  // namespace game
