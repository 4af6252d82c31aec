#pragma once
// What the designer model reads from and tells the window that owns it.
// DesignModelServices are its inputs: the two clocks, the random generator,
// the player's profile and catalogue. DesignModelHost holds what it tells
// the window: messages for the info line and the moments when panels and
// overlays must follow the design. Every entry may be left empty (tests, the
// benchmark): an empty clock reads 0, a missing generator is the thread's,
// an empty hook is skipped, a message is then only logged.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class RandomGenerator;
}

namespace game {

class PlayerProfile;
class ShipDesign;
class ShipDesignPart;
class TechTree;

struct DesignModelServices {
    // Seconds of the designer window (placements, power lines, outline edits)
    // and of the game (menuClock: part moves, power-line start-up, switches).
    std::function<float()> windowClock;
    std::function<float()> gameClock;
    // Square shades and hull lights; the thread's generator when null. Not owned.
    engine::RandomGenerator* random = nullptr;
    // Build areas per class ("ms_max_size_*", "frigate_max_size_*"); null:
    // the areas stay as set. Not owned.
    PlayerProfile* profile = nullptr;
    // Part values (kind, size, power, price, mass, strength); the profile's
    // catalogue when null. Not owned.
    const TechTree* catalogue = nullptr;
};

struct DesignModelHost {
    // MainMenuWindow::showInfoMessage: text, seconds, sound code (-1 the
    // default sound, -2 silent).
    std::function<void(const std::string& text, float seconds, int soundCode)> showInfoMessage;
    // A part was placed: sound 29, the tutorial hints, the part selector.
    std::function<void(const ShipDesignPart& part)> partCreated;
    // A part the editor shows is about to leave it (removed, or the editor
    // cleared); a removed part is deleted right after. Drop any pointer to it.
    std::function<void(const ShipDesignPart& part)> partRemoving;
    // Price, power, mobility, mass, shield or health changed (the counters).
    std::function<void()> figuresChanged;
    // The cached shield links are out of date.
    std::function<void()> shieldLinksChanged;
    // The validator's caption, lines and markers no longer apply.
    std::function<void()> validatorCleared;
    // The shown class changed (the parts palette, the recommended-specs panel).
    std::function<void(int32_t shipClass)> shipClassChanged;
    // Shows a saved design in the editor (setFromShipDesign). Empty: the
    // editor is cleared instead, as for an empty slot.
    std::function<void(ShipDesign& design)> showDesign;
    // Saves the design in progress (constructShipForPlayer); a build-area
    // upgrade asks for it before it switches.
    std::function<void()> saveCurrentDesign;
};

}  // namespace game
