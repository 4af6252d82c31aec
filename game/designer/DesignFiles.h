#pragma once
// The designer's saved designs on disk: constructing the design in progress
// into its slot file ("mother_ship_<n>.json", "frigate_ship_<n>.json" in the
// player's SHIPS folder) with its pictures, filling the slot table when a
// player is opened, reading a slot's file again ("reset the ship to
// previously saved state") and the design chosen for import, which lands in
// the editor a second after it was chosen.
//
// One format, one reader: every design file is written by
// ShipDesign::saveToFile and read by ShipDesign::loadFromFile; this class
// only decides what goes where.
//
// A save goes in an order that a failure or kill at any file leaves usable:
// the design file first (atomic; a refused write reports "ship not saved"
// and leaves the slot table and the profile as they were), then the
// pictures (each atomic; a failure is reported, the design stays saved),
// and only then the profile lists the slot and is written. A listed slot
// therefore always has a readable design.
//
// The "ENGINEER" achievement counts saves at most once every 15 s; its
// count lives in the AchievementStore so it survives a restart.
//
// Ownership: designs of the slot table belong to the model; the pending and
// the applied import belong to this class, and neither is destroyed while
// the editor shows its parts. Main thread only; pictures go through the
// host (GL).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace game {

class DesignModel;
class PlayerProfile;
class ShipDesign;

struct DesignFilesHost {
    // MainMenuWindow::showInfoMessage (text, seconds, sound code).
    std::function<void(const std::string& text, float seconds, int soundCode)> showInfoMessage;
    std::function<void(int soundId)> playSound;
    // Full validation of the design in progress; returns the valid flag.
    std::function<bool()> validate;
    // Renders and writes the saved design's pictures; false when any failed.
    std::function<bool(const ShipDesign& design, PlayerProfile* profile)> writeImages;
    // A design was shown in the editor (the window centres it).
    std::function<void()> designShown;
    // The class selector's slot buttons: rebuilt (after a save and on
    // opening a player) and their pictures refreshed.
    std::function<void()> createDesignSlots;
    std::function<void()> refreshDesignSlots;
    // The fleet panels show the new picture of a unit type's slot.
    std::function<void(int32_t unitType, int32_t slot)> refreshFleetImages;
    // The recommended-specs tip: whether the mothership misses its minimum
    // specs, and the tip queue of the designer (type, seconds, title, text).
    std::function<bool()> recommendedSpecsMissing;
    std::function<void(int type, float seconds, const std::string& title, const std::string& text)> queueTip;
};

class DesignFiles {
public:
    // Saves count for "ENGINEER" at most once in this many seconds.
    static constexpr float engineerCountInterval = 15.0f;
    // A chosen import lands this long after it was chosen.
    static constexpr float importDelay = 1.0f;

    DesignFiles(DesignModel& model, PlayerProfile* profile, std::function<float()> gameClock, DesignFilesHost host);
    ~DesignFiles();
    DesignFiles(const DesignFiles&) = delete;
    DesignFiles& operator=(const DesignFiles&) = delete;

    DesignFilesHost& host() { return host_; }
    void setProfile(PlayerProfile* profile) { profile_ = profile; }
    void setHullColour(engine::RgbColor colour) { hullColour_ = colour; }

    // Saves the design in progress into the current class's slot file: does
    // nothing below 2 half-outline points; validates in full (an invalid
    // design is saved with valid false, its reasons left on screen); "ship
    // saved" and sound 32 after a good save, "ship not saved" otherwise. The
    // unsaved mark is cleared only by a good save. Returns whether the design
    // file was written.
    bool constructShipForPlayer();
    // The save proper under a file name (see the class comment). False when
    // the design file could not be written.
    bool saveDesign(const std::string& name);
    // Shows a design in the editor and tells the host.
    void showDesign(ShipDesign& design);
    // Reads the slot's file again into the slot table and shows it (with
    // force), whatever was changed. A slot without a saved design (or a
    // class without slots) is left alone.
    void reloadSavedDesign(int32_t shipClass, int32_t slot);
    // Fills the slot table from the profile's lists of designed slots (a
    // file that cannot be read leaves an empty design there); the slot
    // buttons are rebuilt and the mothership is shown in the profile's area.
    void openForPlayer(PlayerProfile& profile);

    // The design chosen for import: replaces (destroys) one still pending.
    void setPendingImport(std::unique_ptr<ShipDesign> design);
    const ShipDesign* pendingImport() const { return pending_.get(); }
    // Once importDelay has passed since it was chosen, the pending design is
    // shown (it is kept as the applied import while the editor shows it).
    // Returns whether it landed now.
    bool updateImport();

    float lastEngineerCountTime() const { return engineerCountTime_; }

private:
    float now() const;
    void message(const std::string& text, float seconds, int soundCode = -1) const;
    void countEngineer();
    void queueSpecsTip() const;
    void dropImportIfUnused();

    DesignModel& model_;
    PlayerProfile* profile_;
    std::function<float()> gameClock_;
    DesignFilesHost host_;
    engine::RgbColor hullColour_{255, 255, 255};
    float engineerCountTime_ = -1.0f;
    std::unique_ptr<ShipDesign> pending_;
    float pendingTime_ = 0.0f;
    std::unique_ptr<ShipDesign> applied_;
};

}  // namespace game
