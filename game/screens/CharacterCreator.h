#pragma once
// CharacterCreator is menu window 3, the fleet screen: a centred row of the
// saved fleets (the profiles in PLAYERS), each a button with the fleet's
// picture and details and a small erase button, and a creation form that
// slides down from the top ("create new") with a name, a colour scheme
// (ColorPicker), a seed, a difficulty slider and the game mode (the galaxy
// size choice is made too, but stays hidden and locked).
//
// Creating writes a new profile folder and player file and adds the fleet to
// the row; nothing becomes the current player until the player picks a fleet
// in the row, which makes it the profile to load and shows the galaxy
// loading window (5). Erasing asks "erase fleet?" and removes the profile
// folder. At most 8 fleets are listed before "create new" refuses a ninth.
//
// Names. The row shows folder names lower-cased, and the entry keeps that
// name; the profile folder it means is found whatever its case on disk
// (game/shell/ProfileFolders.h), so picking "alpha1" loads PLAYERS/ALPHA1
// and erasing removes that folder. Two folders differing only in case are
// listed once. A folder whose name could not be a player's
// (isValidPlayerName) is listed with "?" and can be neither picked nor
// erased. A name freed by an erase can be used again.
//
// Refusals and failures are info messages: "name is not valid!", "give
// valid seed number", "name already in use!", "fleet cap reached!", "fleet
// could not be saved!" (the profile could not be written: no entry is
// added), "fleet could not be erased!" (the folder stays, and so does its
// entry).
//
// Ownership: every widget is a child of the window, its form or its menus;
// the maps and vectors hold plain pointers to children and are cleaned when
// an entry leaves. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/GuiButton.h"
#include "game/menus/MainMenuWindow.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class ColorPicker;
class ConfirmDialog;
class GalaxySizeSelector;
class GuiSlider;
class GuiWindow;
class TextInputLabel;
struct ColorScheme;

// One fleet of the row: a button that owns the (lower-cased) name of the
// profile folder it stands for.
class FleetEntry : public GuiButton {
public:
    // Autoreleased; null when the button cannot be rendered.
    static FleetEntry* create(const std::string& playerName);

    std::string playerName;
    // False for a name that fails isValidPlayerName or a folder that fails
    // isProfileFolderUsable: no pick, no erase, not counted toward the cap.
    bool usable = false;
};

class CharacterCreator : public MainMenuWindow {
public:
    static constexpr int nameFieldTag = 5;
    static constexpr int seedFieldTag = 10;
    static constexpr int enterTag = -1;
    static constexpr int createTag = 118;
    static constexpr int dismissTag = 119;
    static constexpr int fleetEntryTag = 120;
    static constexpr int createNewTag = 121;
    static constexpr int difficultyTag = 122;
    static constexpr int eraseTag = 123;
    static constexpr int sandboxTag = 124;
    static constexpr int survivalTag = 125;
    static constexpr int fleetCap = 8;
    static constexpr int nameLimit = 20;
    static constexpr int seedDigits = 9;

    CharacterCreator();
    ~CharacterCreator() override;

    // Autoreleased; null when init fails.
    static CharacterCreator* create();
    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void updateWindow(float dt) override;

    // The creation form (CharacterCreator.cpp).
    void openForm();
    void closeForm();
    void clearForm();
    void selectGameMode(int32_t mode);
    // Writes a new profile and adds its entry; false (reported) when the
    // profile could not be written.
    bool createPlayer(int32_t seed, int32_t gameMode, const std::string& name, const ColorScheme& scheme,
                      float sliderValue);

    // The row of fleets (CharacterCreatorFleets.cpp).
    void scanPlayers();
    // The entry of one folder name, registered in the maps; null for a name
    // under 3 characters. The caller adds it to the menu and the entries.
    FleetEntry* buildFleetEntry(const std::string& folderName);
    void layoutFleetList();
    void selectFleet(FleetEntry* entry);
    void askErase(GuiButton* eraseButton);
    // Removes the profile folder and its entry; false (reported, entry kept)
    // when the folder could not be removed.
    bool erasePlayer(const std::string& name);

    GuiWindow* formWindow = nullptr;
    TextInputLabel* nameField = nullptr;
    TextInputLabel* seedField = nullptr;
    ColorPicker* colorPicker = nullptr;
    // Made hidden and locked: no size is chosen here.
    engine::LabelBMFont* galaxySizeCaption = nullptr;
    GalaxySizeSelector* galaxySizeSelector = nullptr;
    GuiMenu* fleetListMenu = nullptr;
    GuiMenu* formMenu = nullptr;
    // Entry serial -> game mode read from its player file.
    std::map<int, int32_t> gameModeByEntry;
    engine::LabelBMFont* fleetsLabel = nullptr;
    engine::LabelBMFont* countLabel = nullptr;
    engine::LabelBMFont* noFleetsLabel = nullptr;
    std::vector<FleetEntry*> fleetEntries;
    std::vector<GuiButton*> eraseButtons;
    std::string pendingEraseName = "-";
    ConfirmDialog* confirmDialog = nullptr;
    float rowYClosed = 0.0f;
    float rowYOpen = 0.0f;
    bool formOpen = false;
    GuiSlider* difficultySlider = nullptr;
    engine::LabelBMFont* difficultyCaption = nullptr;
    engine::LabelBMFont* difficultyValueLabel = nullptr;
    engine::LabelBMFont* gameModeCaption = nullptr;
    engine::LabelBMFont* wavesLabel = nullptr;
    engine::LabelBMFont* survivalLabel = nullptr;
    GuiButton* sandboxButton = nullptr;
    GuiButton* survivalButton = nullptr;
    GuiButton* createNewButton = nullptr;
    engine::Sprite* modeArrow = nullptr;
    int32_t chosenGameMode = 0;
    // Entry serial -> its erase button; erase button serial -> its entry;
    // lower-cased name -> entry.
    std::map<int, GuiButton*> eraseButtonByEntry;
    std::map<int, FleetEntry*> entryByEraseButton;
    std::map<std::string, FleetEntry*> entryByName;
    engine::Point formShownPosition;
    engine::Point formHiddenPosition;
    // Lower-cased names of the listed fleets.
    std::vector<std::string> namesInUse;

private:
    void buildForm();
    void buildFormFields();
    void buildDifficultyAndMode();
    void buildFleetList();
    void requestCreation(bool buttonPath);
    // Adds a built entry to the menu and the row.
    void addEntry(FleetEntry* entry);
    // The listed fleets that can be used: the ones the cap counts.
    int usableFleetCount() const;
    void fillEntryDetails(FleetEntry* entry);
    void forgetEntry(FleetEntry* entry);
    void moveConfirmDialog(const engine::Point& to);
    // Above the screen, where the confirm dialog waits.
    static engine::Point confirmHiddenPosition();
};

// What a finished creation (by the button) asks of the galaxy loading window
// (5): its stage labels back to their first words. Set by whoever registers
// that window; empty, nothing is asked.
void setGalaxyLoadingStageReset(std::function<void(MainMenuWindow& galaxyLoading)> reset);

}  // namespace game
