// The fleet row of the fleet creation window: the scan of the PLAYERS
// folder, one entry per profile with its details, the centred layout, the
// pick of a fleet and the erase of one.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/screens/CharacterCreator.h"
#include "game/screens/FleetRecord.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/DirectoryListing.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/PlayerWaits.h"
#include "game/shell/ProfileFolders.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int entrySize = 120;
constexpr int eraseButtonSize = 25;
constexpr float slotMargin = 50.0f;
// Matches the form's slide time, so the row sinks and rises together with the form.
constexpr float slideSeconds = 0.5f;
constexpr float fadeSeconds = 0.5f;
constexpr float messageSeconds = 3.0f;
constexpr engine::RgbColor green{0, 255, 0};
constexpr engine::RgbColor red{255, 0, 0};
// The entries are made below the screen and slide up into the row.
constexpr float entryStartY = -100.0f;
constexpr float eraseButtonDrop = 195.0f;
// Gap between an entry's top edge and the erase button's lower edge. The fleet's name stands 5
// above the entry, inside this gap.
constexpr float eraseButtonRise = 30.0f;

// Names folded here fill namesInUse, which the creation form searches with its own copy of this
// helper; a change to one has to be made to the other.
std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The label is a child of the entry and moves with it. The entry's lower edge is y 0, so the
// negative heights passed in hang the text below the button.
engine::LabelBMFont* detailLabel(engine::Node* entry, const std::string& text, float y) {
    return createLabel("futurism_16p.fnt", text, Point(0.5f, 1.0f),
                       Point(entry->getContentSize().width / 2.0f, y), entry, noZOrder, 1.0f);
}

// Marks two cases: an entry that is not usable, and a usable one whose ship picture is absent or
// could not be loaded.
void showQuestionMark(engine::Node* entry) {
    const engine::Size size = entry->getContentSize();
    createLabel("futurism_60p.fnt", "?", Point(0.5f, 0.5f), Point(size.width / 2.0f, size.height / 2.0f), entry,
                noZOrder, 1.0f);
}

}  // namespace

// Whether the fleet is usable is settled once here; counting, picking and erasing all go by that
// flag instead of testing the folder again.
FleetEntry* FleetEntry::create(const std::string& playerName) {
    auto* entry = new FleetEntry();
    if (!entry->init(CharacterCreator::fleetEntryTag, KindStandard, InterfaceColors::cyan, entrySize, entrySize,
                     InterfaceColors::panelFill)) {
        entry->release();
        return nullptr;
    }
    entry->playerName = playerName;
    // A name no player could have, or a folder that leads out of the game
    // folder (a link, a plain file): listed, never opened, erased or counted.
    entry->usable = isValidPlayerName(playerName) && isProfileFolderUsable(playerName);
    return engine::autoreleased(entry);
}

engine::Point CharacterCreator::confirmHiddenPosition() {
    return {static_cast<float>(engine::designWidth) / 2.0f, static_cast<float>(engine::designHeight) + 500.0f};
}

// Has to run before scanPlayers: without fleetListMenu, buildFleetEntry makes no entries.
void CharacterCreator::buildFleetList() {
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    fleetListMenu = GuiMenu::create(this);
    if (fleetListMenu == nullptr) {
        return;
    }
    addChild(fleetListMenu);
    fleetsLabel = createLabel("whiteGlowSmall.fnt", "fleets", Point(0.5f, 1.0f), Point(width / 2.0f, height / 2.0f + 150.0f),
                              this, noZOrder, 1.0f);
    countLabel = createLabel("futurism_19p.fnt", "-", Point(0.5f, 1.0f), Point(width / 2.0f, height / 2.0f + 120.0f),
                             this, noZOrder, 1.0f);
    countLabel->setColor(green);
    noFleetsLabel = createLabel("futurism_24p.fnt", "- no fleets -", Point(0.5f, 1.0f),
                                Point(width / 2.0f, height / 2.0f + 90.0f), this, noZOrder, 1.0f);
    // The opacity doubles as the sign that the label is showing: openForm and buildFleetEntry test
    // it before fading the label out, so it must start at 0.
    noFleetsLabel->setOpacity(0);
    noFleetsLabel->setVisible(false);

    createNewButton = GuiButton::create(createNewTag, GuiButton::KindStandard, InterfaceColors::cyan, 150, 35,
                                        InterfaceColors::panelFill);
    if (createNewButton != nullptr) {
        createNewButton->setLabel("create new", "futurism_24p.fnt", 1.0f);
        createNewButton->setAnchorPoint(Point(0.5f, 0.0f));
        createNewButton->setPosition(Point(width / 2.0f, hudScale > 0.0f ? 10.0f : 40.0f));
        fleetListMenu->addWidget(createNewButton);
    }

    confirmDialog = ConfirmDialog::create(this, "erase fleet?");
    if (confirmDialog != nullptr) {
        confirmDialog->setAnchorPoint(Point(0.5f, 0.5f));
        // The dialog starts half a screen above the top edge. After its first answer it waits at
        // confirmHiddenPosition instead.
        confirmDialog->setPosition(Point(width / 2.0f, height + height / 2.0f));
        addChild(confirmDialog);
        addBlurWindow(confirmDialog);
    }
    // Heights of the entries' centres, as entries are anchored in the middle. On a screen 720 high
    // the row sits at 340, or at 240 with the form open.
    rowYClosed = height / 2.0f - 20.0f;
    rowYOpen = rowYClosed - 100.0f;
}

// Gathers the names first and builds the entries after sorting, because the order of fleetEntries
// is the order of the row. A fleet created later is appended at the end, whatever its name.
void CharacterCreator::scanPlayers() {
    std::vector<std::string> kept;
    DirectoryListing listing;
    const std::string folder = playersFolder();
    if (openDirectory(&listing, folder.c_str()) != 0) {
        logMessage("NO PLAYERS FOLDER TO LIST: %s", folder.c_str());
    }
    while (listing.hasNext != 0) {
        DirectoryEntry entry;
        // The length test also drops "." and "..". The name is looked at only after a successful
        // read, and an entry that could not be read is passed over while the loop still moves on.
        if (readDirectoryEntry(&listing, &entry) == 0 && std::strlen(entry.name) >= 3) {
            const std::string name(entry.name);
            // Matches ".cfg" anywhere in the name, not just at its end.
            if (name.find(".cfg") != std::string::npos) {
                logMessage("SKIP CONF FILE");
            } else if (lowerCased(name) == "achievements.json") {
                // The achievements' store lives beside the fleets; it is none.
                logMessage("SKIP ACHIEVEMENTS FILE");
            } else {
                logMessage("filename: %s", name.c_str());
                kept.push_back(name);
            }
        }
        if (nextDirectoryEntry(&listing) != 0) {
            break;
        }
    }
    closeDirectory(&listing);
    // The system's order is no order at all; the row reads alphabetically,
    // whatever the case of the folder names.
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerCased(a);
        const std::string lb = lowerCased(b);
        // Names equal but for case are ordered by their raw characters, so the result does not
        // depend on the system's listing. "ALPHA1" comes before "alpha1" and is the one that gets
        // listed; the other is skipped below.
        return la != lb ? la < lb : a < b;
    });

    for (const std::string& name : kept) {
        if (entryByName.count(lowerCased(name)) != 0) {
            logMessage("FLEET LISTED ALREADY IN ANOTHER CASE: %s", name.c_str());
            continue;
        }
        if (FleetEntry* entry = buildFleetEntry(name)) {
            addEntry(entry);
        }
    }
    if (fleetEntries.empty() && noFleetsLabel != nullptr) {
        noFleetsLabel->setVisible(true);
        noFleetsLabel->setOpacity(255);
    }
    layoutFleetList();
}

// Completes what buildFleetEntry began. That method has already appended the erase button to
// eraseButtons, so each entry must be added before the next is built, or the two lists no longer
// match index by index.
void CharacterCreator::addEntry(FleetEntry* entry) {
    fleetListMenu->addWidget(entry);
    fleetEntries.push_back(entry);
}

// Makes the entry and its erase button and registers both in the maps, but puts just the erase
// button in the menu. The entry is autoreleased, so the caller has to hand it to addEntry straight
// away.
FleetEntry* CharacterCreator::buildFleetEntry(const std::string& folderName) {
    if (folderName.size() < 3 || fleetListMenu == nullptr) {
        return nullptr;
    }
    const std::string name = lowerCased(folderName);
    FleetEntry* entry = FleetEntry::create(name);
    if (entry == nullptr) {
        return nullptr;
    }
    entry->setAnchorPoint(Point(0.5f, 0.5f));
    entry->setPosition(Point(static_cast<float>(engine::designWidth) / 2.0f, entryStartY));
    createLabel("futurism_16p.fnt", name, Point(0.0f, 0.0f), Point(0.0f, entry->getContentSize().height + 5.0f),
                entry, noZOrder, 1.0f);
    if (noFleetsLabel != nullptr && noFleetsLabel->getOpacity() != 0) {
        noFleetsLabel->startAction(engine::FadeOut::create(fadeSeconds));
    }

    GuiButton* erase = GuiButton::create(eraseTag, GuiButton::KindStandard, InterfaceColors::cyan, eraseButtonSize,
                                         eraseButtonSize, InterfaceColors::panelFill);
    // Leaves before anything is registered, so the maps and lists hold no trace of an entry
    // without its erase button.
    if (erase == nullptr) {
        return nullptr;
    }
    erase->setImage("dismiss_x_25.png");
    erase->tooltip = "erase this fleet";
    erase->setAnchorPoint(Point(0.5f, 1.0f));
    // With the entry waiting at y -100 this is y -295, also below the screen. The layout gives the
    // button another anchor and its real place.
    erase->setPosition(entry->getPosition() - Point(0.0f, eraseButtonDrop));
    eraseButtons.push_back(erase);
    fleetListMenu->addWidget(erase);

    // The folder of an unusable entry is not read. Its erase button is still made, then hidden and
    // disabled, because layoutFleetList and forgetEntry expect one button for each entry.
    if (entry->usable) {
        fillEntryDetails(entry);
    } else {
        logMessage("FLEET NAME NOT USABLE: %s", name.c_str());
        showQuestionMark(entry);
        erase->setDisabled(true);
        erase->setVisible(false);
    }

    eraseButtonByEntry[entry->getSerial()] = erase;
    entryByEraseButton[erase->getSerial()] = entry;
    entryByName[name] = entry;
    // Unusable names are taken too, so a new fleet cannot get the name of a listed folder.
    namesInUse.push_back(name);
    return entry;
}

// Fills in the picture, then the texts under the button. The later steps overwrite the turn line,
// so their order decides what is shown: a completed or failed state replaces the turn count, and
// sandbox replaces both.
void CharacterCreator::fillEntryDetails(FleetEntry* entry) {
    const std::string folder = profileFolderPath(entry->playerName);
    const std::string picture = folder + "/SHIPS/players_ship.png";
    engine::Sprite* ship = engine::FileUtils::instance()->isFileExist(picture)
                               ? engine::Sprite::createFromFile(picture)
                               : nullptr;
    if (ship != nullptr) {
        entry->setImageNode(ship);
    } else {
        showQuestionMark(entry);
    }

    const std::string playerFile = profilePlayerFilePath(entry->playerName);
    const FleetRecord record = readFleetRecord(playerFile);
    // Stored before the readable test, so selectFleet finds a mode for this entry even when the
    // player file could not be read.
    gameModeByEntry[entry->getSerial()] = record.gameMode;
    // The details are left out, but the entry stays usable: it can still be picked and erased.
    if (!record.readable) {
        return;
    }
    detailLabel(entry, "DATE:", -10.0f);
    detailLabel(entry, fileDateText(playerFile), -25.0f)->setColor(green);
    detailLabel(entry, "SEED:", -45.0f);
    detailLabel(entry, std::to_string(record.seed), -60.0f)->setColor(green);
    engine::LabelBMFont* stateCaption = detailLabel(entry, "TURN:", -80.0f);
    engine::LabelBMFont* stateValue = detailLabel(entry, std::to_string(record.turnCount), -95.0f);
    stateValue->setColor(green);
    detailLabel(entry, "DIFFICULTY:", -115.0f);
    engine::LabelBMFont* difficulty = detailLabel(entry, "-", -130.0f);
    engine::setLabelStringFormatted(difficulty, 32, "%d%%", difficultyPercent(record.difficultyFactor));
    difficulty->setColor(difficultyColor(record.difficultyFactor, difficultyBalance().DIFFICULTY_INTERVAL));

    if (record.gameComplete) {
        stateCaption->setLabelText("GAME STATE:");
        stateValue->setLabelText("COMPLETE");
        stateValue->setColor(green);
        GameSettings& settings = GameSettings::instance();
        // A completed fleet on disk raises a counter that is still at zero, the same counter that
        // unlocks the sandbox button. A positive count is left alone, and a failed save is logged
        // while the raised value stays in memory.
        if (settings.gameCompleteCounter <= 0) {
            settings.gameCompleteCounter = 1;
            if (!settings.save()) {
                logMessage("THE COMPLETED GAME COULD NOT BE WRITTEN TO THE SETTINGS");
            }
            logMessage("AUTO SETTING GAME STATE!");
        }
    } else if (record.gameFailed) {
        stateCaption->setLabelText("GAME STATE:");
        stateValue->setLabelText("FAIL");
        stateValue->setColor(red);
    }
    if (record.gameMode == gameModeWaves) {
        stateCaption->setLabelText("GAME MODE:");
        stateValue->setLabelText("sandbox");
        stateValue->setColor(InterfaceColors::cyan);
    }
}

int CharacterCreator::usableFleetCount() const {
    return static_cast<int>(
        std::count_if(fleetEntries.begin(), fleetEntries.end(), [](const FleetEntry* entry) { return entry->usable; }));
}

// Run after each change to the row or to formOpen; it sends the entries and their erase buttons to
// their new places.
void CharacterCreator::layoutFleetList() {
    const int count = static_cast<int>(fleetEntries.size());
    if (countLabel != nullptr) {
        // Counts usable fleets, while the layout below gives a slot to each listed one: two usable
        // and one unusable read "2/8" but fill three slots.
        engine::setLabelStringFormatted(countLabel, 32, "%d/%d", usableFleetCount(), fleetCap);
    }
    // front() on an empty vector is undefined, so an empty row stops here, after the count label
    // has been updated.
    if (count < 1) {
        return;
    }
    const float entryWidth = fleetEntries.front()->getContentSize().width;
    const float entryHeight = fleetEntries.front()->getContentSize().height;
    // Distance between neighbouring centres: 120 + 50 = 170 for entries 120 wide.
    const float slot = entryWidth + slotMargin;
    const float rowY = formOpen ? rowYOpen : rowYClosed;
    const float centre = static_cast<float>(engine::designWidth) / 2.0f;
    // fleetRowX takes a position counted from 1, hence the i - 1 when indexing the two lists.
    for (int i = 1; i <= count; ++i) {
        const float x = fleetRowX(i, count, centre, slot);
        FleetEntry* entry = fleetEntries[static_cast<std::size_t>(i - 1)];
        entry->cancelActions();
        entry->startAction(MoveToNonLinear::create(slideSeconds, Point(x, rowY)));
        GuiButton* erase = eraseButtons[static_cast<std::size_t>(i - 1)];
        erase->setAnchorPoint(Point(0.0f, 0.0f));
        erase->cancelActions();
        // The button's lower left corner goes above the entry's left edge. For a 120 wide entry
        // centred at (640, 340) that is x = 640 - 60 = 580 and y = 340 + 60 + 30 = 430.
        erase->startAction(
            MoveToNonLinear::create(slideSeconds, Point(x - entryWidth / 2.0f, rowY + entryHeight / 2.0f + eraseButtonRise)));
    }
}

// Drops the loaded profile and notes the name and mode of the chosen fleet; the profile is not
// loaded here. The galaxy loading window is shown last, when the name and mode are already in
// place.
void CharacterCreator::selectFleet(FleetEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (!entry->usable) {
        logMessage("FLEET NAME NOT USABLE: %s", entry->playerName.c_str());
        return;
    }
    GameState& state = GameState::instance();
    if (state.profile != nullptr) {
        // currentPlayer may point at the profile about to be deleted, so it is cleared first. If
        // it points elsewhere it is left as it is.
        if (currentPlayer == state.profile) {
            currentPlayer = nullptr;
        }
        delete state.profile;
        state.profile = nullptr;
    }
    const std::string& name = entry->playerName;
    state.returningFromBattle = false;
    logMessage("SET PLAYER AS: %s", name.c_str());
    startPlayerWait(PlayerWait::FleetToMap);
    state.playerNameToLoad = name;
    const auto mode = gameModeByEntry.find(entry->getSerial());
    // Without a recorded mode the fleet is taken as gameModeConquest, the mode the form also
    // starts with.
    setGameMode(mode != gameModeByEntry.end() ? mode->second : gameModeConquest, nullptr);
    showMenuWindow(menuManager, MenuWindowGalaxyLoading, defaultTransitionSeconds);
}

// Erases nothing itself: it remembers the name and brings the dialog down. The answer comes back
// through widgetEvent, which passes pendingEraseName to erasePlayer.
void CharacterCreator::askErase(GuiButton* eraseButton) {
    if (eraseButton == nullptr) {
        return;
    }
    const auto found = entryByEraseButton.find(eraseButton->getSerial());
    if (found == entryByEraseButton.end() || !found->second->usable) {
        return;
    }
    const std::string& name = found->second->playerName;
    logMessage("ERASE PLAYER: %s", name.c_str());
    pendingEraseName = name;
    moveConfirmDialog(Point(static_cast<float>(engine::designWidth) / 2.0f,
                            static_cast<float>(engine::designHeight) - 150.0f));
}

void CharacterCreator::moveConfirmDialog(const engine::Point& to) {
    if (confirmDialog != nullptr) {
        // Stops a slide still under way, so a quick answer or a new question does not leave two
        // moves pulling at the dialog.
        confirmDialog->cancelActions();
        confirmDialog->startAction(MoveToNonLinear::create(slideSeconds, to));
    }
}

// Looks the name up exactly as given, so it must be lower-cased like the keys. The name is read
// again after forgetEntry, so do not pass the entry's own playerName or a map key: those may be
// gone by then.
bool CharacterCreator::erasePlayer(const std::string& name) {
    const auto found = entryByName.find(name);
    if (found == entryByName.end() || !found->second->usable) {
        return false;
    }
    FleetEntry* entry = found->second;
    std::error_code error;
    // The overload with an error code does not throw. A folder that is already gone is no error,
    // so its entry still leaves the row; a failure part-way can leave some files deleted while the
    // entry stays.
    std::filesystem::remove_all(profileFolderPath(name), error);
    logMessage("PLAYER DELETED ERROR CODE: %s", error ? error.message().c_str() : "Success");
    if (error) {
        showInfoMessage("fleet could not be erased!", messageSeconds, infoSoundAutomatic);
        return false;
    }
    forgetEntry(entry);
    layoutFleetList();
    char text[96];
    // snprintf cuts the text to fit the buffer if the name is too long.
    std::snprintf(text, sizeof text, "%s deleted", name.c_str());
    showInfoMessage(text, messageSeconds, infoSoundAutomatic);
    return true;
}

// Takes the entry out of both lists, the four maps and namesInUse, which frees its name for a new
// fleet. An entry that is not in the row changes nothing.
void CharacterCreator::forgetEntry(FleetEntry* entry) {
    const auto at = std::find(fleetEntries.begin(), fleetEntries.end(), entry);
    if (at == fleetEntries.end()) {
        return;
    }
    // Worked out before the erase below, which invalidates the iterator. The same index finds the
    // erase button, as the two lists run in parallel.
    const auto index = static_cast<std::size_t>(at - fleetEntries.begin());
    GuiButton* erase = eraseButtons[index];
    fleetEntries.erase(at);
    eraseButtons.erase(eraseButtons.begin() + static_cast<std::ptrdiff_t>(index));
    const std::string name = entry->playerName;
    eraseButtonByEntry.erase(entry->getSerial());
    entryByEraseButton.erase(erase->getSerial());
    gameModeByEntry.erase(entry->getSerial());
    entryByName.erase(name);
    namesInUse.erase(std::remove(namesInUse.begin(), namesInUse.end(), name), namesInUse.end());
    // The widgets leave the menu last, because the lines above still read their serials and name,
    // and removal may destroy them.
    fleetListMenu->removeWidget(erase);
    fleetListMenu->removeWidget(entry);
}

}  // namespace game
