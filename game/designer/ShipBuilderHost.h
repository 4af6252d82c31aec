#pragma once
// What the ship designer window (ShipBuilder) leaves to the panels other
// parts of the game put on it: the part palette, the part information panel
// and the part rotator; saving, loading and importing designs and the class
// and slot selector; the tutorial panel, the game tips and the
// recommended-specs panel; the resource panel; the fleet's ship images.
// Whoever builds such a panel fills its entries (through
// ShipBuilder::host()); an empty entry is skipped, so the designer runs
// without them: no palette part is ever held, nothing is saved or reloaded,
// and no tutorial, tip or resource panel shows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace game {

class ShipDesign;
class ShipDesignPart;
struct PalettePart;

struct ShipBuilderHost {
    // --- Part palette, part information, part rotator ---------------------

    // The part a released palette button stands for; null when the sender
    // is not a palette button.
    std::function<const PalettePart*(engine::Node* sender)> palettePartOf;
    // The part of the first palette button held down this frame (null none).
    std::function<const PalettePart*()> heldPalettePart;
    // The catalogue part of the palette button under the mouse (-1 none).
    std::function<int32_t()> hoveredPalettePart;
    // Whether a placed part's palette button is shown (only such parts are
    // picked by the mouse).
    std::function<bool(const ShipDesignPart& part)> partPickable;
    // The part information panel shows a catalogue part.
    std::function<void(int32_t partId)> showPartInfo;
    // The part rotator: turning a part with the mouse ('r' held).
    std::function<void(ShipDesignPart& part)> beginRotation;
    std::function<void()> endRotation;
    std::function<bool()> rotating;
    // The part selector is open (the mouse belongs to it).
    std::function<bool()> partSelectorOpen;
    // Each frame after the grid is drawn: the rotator, the hover node and
    // the fields of fire (showAllFieldsOfFire and its fade) of the panels.
    std::function<void(float dt)> updatePanels;
    // A node showing a placed part, drawn over the grid at the part's
    // place; null draws the part as plain squares.
    std::function<engine::Node*(const ShipDesignPart& part)> placedPartNode;
    // A switch of the designer's switch panel is set to match a key ('x'
    // the snap switch 44, 'm' the mirror switch 51).
    std::function<void(int tag, bool on)> setSwitch;
    // A part was placed (the part selector lets go of it).
    std::function<void(const ShipDesignPart& part)> partCreated;
    // The design's figures changed (the specs counters).
    std::function<void()> figuresChanged;
    // The shown class changed (the palette, the specs panel).
    std::function<void(int32_t shipClass)> shipClassChanged;
    // A part left the editor: drop any pointer to it.
    std::function<void(const ShipDesignPart& part)> partRemoving;
    // What the research panel asks of the palette: show a category (174 to
    // 181), the category shown, a size filter for the next category shown
    // (182 to 184, -1 none), a button for a newly made part.
    std::function<void(int tag)> showPaletteCategory;
    std::function<int()> paletteCategory;
    std::function<void(int sizeFilter)> setPaletteSizeFilter;
    std::function<void(int32_t partId)> addPartButton;

    // --- Saving, loading, importing; the class and slot selector ----------

    // Saves the design in progress into its slot (constructShipForPlayer).
    std::function<void()> constructShip;
    // Shows the slot's saved design again, dropping the edits.
    std::function<void(int32_t shipClass, int32_t slot)> reloadSavedDesign;
    // Fills the editor from a saved design (setFromShipDesign).
    std::function<void(ShipDesign& design)> showDesign;
    // Every widget event reaches the class selector first.
    std::function<void(int tag, int code, engine::Node* sender)> classSelectorEvent;
    // The import panel.
    std::function<void()> showImportPanel;
    std::function<void()> hideImportPanel;
    std::function<bool()> importPanelShown;
    // Each frame: the import panel and a design chosen for import.
    std::function<void(float dt)> updateImport;
    // The class selector's slot buttons: built once a player's designs are
    // known (again after every save), and their pictures refreshed.
    std::function<void()> createDesignSlots;
    std::function<void()> refreshDesignSlots;
    // The pictures the fleet's ship collection shows for a class's design
    // slots, in slot order (the mothership's for 0, the destroyers' for 2;
    // not owned; null entries keep their button's picture).
    std::function<std::vector<engine::Sprite*>(int32_t shipClass)> designSlotImages;
    // The fleet panels show the new picture of a unit type's slot (the fleet
    // manager's ship pictures and the ship collection's design button).
    std::function<void(int32_t unitType, int32_t slot)> refreshFleetImages;
    // Waves mode: the waves view's fleet manager reloads its ship pictures
    // (when the designer opens for the player).
    std::function<void()> reloadWavesFleetImages;

    // --- Tutorial, tips and the recommended-specs panel --------------------

    // Opens the designer's tutorial slides at a slide (0 the first).
    std::function<void(int slide)> openTutorial;
    std::function<void()> closeTutorial;
    std::function<bool()> tutorialOpen;
    std::function<void(float dt)> updateTutorial;
    std::function<void(float dt)> updateTips;
    // A left press dismisses the tip shown.
    std::function<void()> dismissTip;
    // The recommended-specs panel: shown for the mothership, and recounting
    // the design's parts each frame.
    std::function<void(bool shown)> showDesignTips;
    std::function<void()> updateDesignTips;
    // Whether the mothership misses its recommended minimum specs, and the
    // designer's tip queue (type, seconds, title, text).
    std::function<bool()> recommendedSpecsMissing;
    std::function<void(int type, float seconds, const std::string& title, const std::string& text)> queueTip;

    // --- Resources ---------------------------------------------------------

    // The resource panel shown in the top right corner (null none).
    std::function<engine::Node*()> createResourcePanel;
};

}  // namespace game
