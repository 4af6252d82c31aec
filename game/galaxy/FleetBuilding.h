#pragma once
// The rules of the campaign fleet's shipyard: one mothership (slot 1000) and
// up to six destroyers (slots 0 to 5), each built from a saved design for
// metal over a number of turns, repaired for metal over turns, and (the
// destroyers) scuttled for their current value. `FleetYard` is the ship
// manager's model: for the slot it shows it keeps the current value and the
// repair price, works out what a design costs and how long it takes, and
// runs the repair, build and scuttle commands with their refusals in order.
// A refused command changes nothing: no metal, no slot field, no file.
//
// The panels that show all this (game/galaxy_panels) own a FleetYard, fill
// its host with their pictures and windows, and read each command's result
// to animate. `updateShipBuilding` is the per-turn progress the turn flow
// runs after every turn of a campaign; `completeShipBuild` is what a
// finished build or repair does (registered as the profile's
// shipBuildComplete). In waves mode every build and repair is ready at once
// and builds are not counted towards the "BUILDER" achievement.
//
// The panels name the mothership slot -1; every rule here turns a negative
// slot into 1000 before it touches the profile. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/shell/FleetSlot.h"

namespace game {

class DesignSlotTable;
class PlayerProfile;

// The part of a ship's price a full repair costs.
inline constexpr float repairPriceFactor = 0.3f;
// Waves mode shows a new ship (and plays its sound) this much later.
inline constexpr float wavesBuildDelay = 0.75f;

// Turns a build or repair of that price takes: |price| over the profile's
// construction speed, rounded up, at least 1; always 1 while the profile has
// no mothership yet (its first one is built in a turn).
int32_t buildTurnsForPrice(const PlayerProfile& profile, float price);

// The repair price of a ship of value `shipValue` at `healthRatio`: the
// missing part of its value times repairPriceFactor, truncated; 0 at full
// health and at 0 (a ship still being built).
int32_t repairPriceFor(float shipValue, float healthRatio);

// One saved design as the ship manager offers it.
struct FleetDesignOffer {
    std::string idString;
    int32_t price = 0;
    bool valid = false;
};

// The offer of a designer table's entry (kind 0 motherships, 5 destroyers;
// design slot 1 to 6), or nothing for an empty entry.
std::optional<FleetDesignOffer> designOfferFromTable(const DesignSlotTable& table, int32_t kind, int32_t designSlot);

// What a command did, for the panel to animate.
enum class FleetCommandResult {
    // No design in that design slot (or scuttling the mothership): nothing.
    Ignored,
    // Refused with a message; nothing changed.
    Refused,
    Done,
};

// What the shipyard asks of the window it serves; every entry may stay empty.
struct FleetYardHost {
    // The message line of the current mode's window (text, seconds, sound;
    // -1 the default sound). Empty: the galaxy map's message line.
    std::function<void(const std::string& text, float seconds, int soundCode)> showMessage;
    // The saved design in a design slot (kind 0 or 5, slot 1 to 6).
    std::function<std::optional<FleetDesignOffer>(int32_t kind, int32_t designSlot)> designOffer;
    // The design's files become the slot's (destroyer: file number slot + 1)
    // or the mothership's. Empty: copyFrigateSlotFiles / copyMotherShipSlotFiles.
    std::function<bool(int32_t designSlot, int32_t fileNumber)> copyFrigateFiles;
    std::function<bool(int32_t designSlot)> copyMotherShipFiles;
    // Cancels the galaxy map's planned warp (the mothership is rebuilt or repaired).
    std::function<void()> cancelPlannedWarp;
    // The clock the time of the last build is read from. Empty: menuClock.
    std::function<float()> clock;
};

class FleetYard {
public:
    explicit FleetYard(PlayerProfile& profile) : profile_(profile) {}

    // Shows a slot (-1 the mothership, 0 to 5 a destroyer) and works out its
    // ship's value and repair price.
    void showSlot(int32_t slot);
    // Works the shown ship's value and repair price out again.
    void refreshShipValue();
    // The net price and build turns of a design slot's design against the
    // shown ship (the design under the pointer); false for an empty design slot.
    bool pointAtDesign(int32_t designSlot);

    FleetCommandResult repair();
    // Builds the design of design slot 1 to 6 (of the shown slot's kind) into the shown slot.
    FleetCommandResult build(int32_t designSlot);
    // Scuttles the shown destroyer for its current value.
    FleetCommandResult scuttleShip();

    // The shown slot as the profile numbers it (1000 for the mothership).
    int32_t profileSlot() const { return shownSlot < 0 ? motherShipSlot : shownSlot; }
    bool showsMotherShip() const { return shownSlot < 0; }
    // 0 for the mothership slot, 5 for a destroyer slot.
    int32_t kind() const { return showsMotherShip() ? 0 : 5; }

    FleetYardHost host;

    // -1 the mothership, 0 to 5 a destroyer.
    int32_t shownSlot = -1;
    // The shown ship's design price (-1 no ship), repair price and current value.
    int32_t shipValue = -1;
    int32_t repairPrice = 0;
    int32_t currentValue = 0;
    // Of the design last pointed at: current value - design price, and turns.
    int32_t netPrice = 0;
    int32_t buildTurns = 1;
    bool underConstruction = false;
    // The clock at the last build; -1 none.
    float lastBuildTime = -1.0f;

private:
    void message(const std::string& text, float seconds, int soundCode = -1) const;
    bool copyDesignFiles(int32_t designSlot) const;
    void countBuilder() const;

    PlayerProfile& profile_;
};

// One end of turn of a campaign: every open slot's build or repair counts
// down a turn (the mothership's always); a finished one tells
// shipBuildComplete.
void updateShipBuilding(PlayerProfile& profile);

// A build or repair finished in that slot (0 to 5, or 1000): the message with
// sound 20 on the galaxy map, the ships-built statistic, the slot's loaded
// design repaired to full, and the slots logged.
void completeShipBuild(PlayerProfile& profile, int32_t slot);

}  // namespace game
