/*
 * Builds the creation form of the fleet screen, slides it in and out, and turns what was typed and
 * chosen into a saved player profile. The init method sets up the form, its fields, the fleet row
 * and the mode buttons in an order the later steps depend on, then lists the saved fleets. Events
 * from the form, the row and the erase dialog all arrive in widgetEvent, which hands a creation to
 * requestCreation for checking and from there to createPlayer for writing. The flag formOpen is
 * shared with the row's layout, so it has to change before the row is laid out again.
 */
#include "game/screens/CharacterCreator.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/gui/TextInputLabel.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/screens/ColorPicker.h"
#include "game/screens/FleetRecord.h"
#include "game/screens/GalaxySizeSelector.h"
#include "game/shell/AudioManager.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Sizes in the form's own coordinates. Several places below are literals measured against 500 by
// 400 (the buttons end at x 485, 15 short of the right edge), so a new size means moving those
// too.
constexpr float formWidth = 500.0f;
constexpr float formHeight = 400.0f;
constexpr float formNotch = 100.0f;
constexpr float formGradientRadius = 350.0f;
constexpr float formTopMargin = 30.0f;
// The form waits this far above its shown place.
constexpr float formHiddenRise = 700.0f;
// The slide of the form and of the mode arrow. The row of fleets has its own constant of the same
// value, which keeps the row and the form moving in step.
constexpr float slideSeconds = 0.5f;
constexpr float labelFadeSeconds = 0.3f;
constexpr engine::RgbColor green{0, 255, 0};
constexpr engine::RgbColor white{255, 255, 255};
constexpr float modeArrowScale = 0.65f;
// Out of 255, so about 59 percent. It is a float to match the 255.0f it is paired with in
// selectGameMode, and has to stay within 0 to 255 for the cast to uint8_t there.
constexpr float unselectedModeOpacity = 150.0f;

// Holds the hook in a function-local static, which is built on the first call. The setter can
// therefore run at any point of start-up without depending on the order in which globals are
// constructed.
std::function<void(MainMenuWindow&)>& galaxyLoadingStageReset() {
    static std::function<void(MainMenuWindow&)> reset;
    return reset;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes. The row folds its names the same way; the test for a name in
// use relies on both agreeing.
std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The seed of a field holding up to nine digits; anything else reads as 0.
int32_t seedFromText(const std::string& text) {
    // Nine digits reach at most 999999999, which fits int32_t, so the sum below cannot overflow.
    // "407" goes 4, 40, 407; "12a" gives 0 rather than 12, and an empty text also gives 0.
    int32_t seed = 0;
    for (const char c : text.substr(0, CharacterCreator::seedDigits)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        seed = seed * 10 + (c - '0');
    }
    return seed;
}

float difficultyInterval() { return difficultyBalance().DIFFICULTY_INTERVAL; }

// Can return null, so each caller tests the result before placing the button.
GuiButton* makeFormButton(int tag, int width, int height) {
    return GuiButton::create(tag, GuiButton::KindStandard, InterfaceColors::cyan, width, height,
                             InterfaceColors::panelFill);
}

}  // namespace

// Replaces the hook set before. An empty function switches the request off, since requestCreation
// tests the hook before calling it.
void setGalaxyLoadingStageReset(std::function<void(MainMenuWindow& galaxyLoading)> reset) {
    galaxyLoadingStageReset() = std::move(reset);
}

CharacterCreator::CharacterCreator() = default;
CharacterCreator::~CharacterCreator() = default;

// Two-step construction: when init fails the new window is released here and the caller gets null
// instead of a half-built window.
CharacterCreator* CharacterCreator::create() {
    auto* window = new CharacterCreator();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

bool CharacterCreator::init() {
    formOpen = false;
    if (!MainMenuWindow::init()) {
        return false;
    }
    // Panels, labels, buttons and pictures: most frames show the picture
    // drawn before.
    setKeptWhileStill(true);
    titleLabel->setLabelText("");
    backWindowId = MenuWindowMainMenu;
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    // The form is anchored at its top centre, so these are places of its top edge. Hidden, that
    // edge is 670 above the screen (700 - 30), and the 400 high form ends 270 above it at scale 1;
    // a scale over 1.675 would let its bottom edge show.
    formShownPosition = Point(width / 2.0f, height - formTopMargin);
    formHiddenPosition = Point(width / 2.0f, height - formTopMargin + formHiddenRise);

    // The order matters. The fields are children of the form, buildDifficultyAndMode reads the
    // seed field's place and adds to formMenu, and scanPlayers needs the menu, labels and row
    // heights that buildFleetList makes.
    buildForm();
    // A missing form fails the window, because openForm and closeForm use formWindow without
    // testing it.
    if (formWindow == nullptr) {
        return false;
    }
    buildFormFields();
    buildFleetList();
    buildDifficultyAndMode();
    scanPlayers();
    infoMessagePosition = Point(190.0f, height - 20.0f);
    // A hudScale of zero or less leaves the form at its own size. Frame and blur take the same
    // factor so that they stay matched.
    if (hudScale > 0.0f) {
        formWindow->setScale(hudScale);
        formWindow->setBlurScale(hudScale);
    }
    return true;
}

void CharacterCreator::buildForm() {
    // The radius reaches the frame through a shared style object and not as an argument, so it has
    // to be set before createPanelFrame runs.
    NextWindowStyle::instance().gradientRadius = formGradientRadius;
    formWindow = createPanelFrame(notchedPanelOutline(formWidth, formHeight, formNotch),
                                  cornerDecorLines(formWidth, formHeight), 0.0f);
    if (formWindow == nullptr) {
        return;
    }
    // With the top centre as anchor, the scale set in init makes the form grow downwards and
    // sideways while its top edge stays at the margin.
    formWindow->setAnchorPoint(Point(0.5f, 1.0f));
    formWindow->setPosition(formHiddenPosition);
    addBlurWindow(formWindow);
    addChild(formWindow);
}

void CharacterCreator::buildFormFields() {
    nameField = TextInputLabel::create("futurism_24p.fnt", 1.0f, white, 350, 40);
    if (nameField != nullptr) {
        nameField->setAnchorPoint(Point(0.0f, 1.0f));
        nameField->setPosition(Point(30.0f, 360.0f));
        // The tag set below does not decide what Enter does: widgetEvent tells the two fields
        // apart by comparing the sender's pointer.
        nameField->listener = this;
        nameField->maxLength = nameLimit;
        nameField->setTag(nameFieldTag);
        formWindow->addChild(nameField);
    }
    // Repeats the place given to nameField above, so move both together. The field hangs from this
    // point by its top left corner and the caption stands on it by its bottom left, which puts the
    // caption right above the field.
    const Point namePlace(30.0f, 360.0f);
    createLabel("futurism_19p.fnt", "create fleet", Point(0.5f, 1.0f), Point(formWidth / 2.0f, formHeight - 10.0f),
                formWindow, noZOrder, 1.0f)
        ->setColor(green);
    createLabel("futurism_19p.fnt", "name:", Point(0.0f, 0.0f), namePlace, formWindow, noZOrder, 1.0f);

    // The left column is a chain of offsets: name at y 360, colour at 275, seed at 195, then the
    // game mode caption at 125. Changing one offset moves everything below it.
    const Point pickerPlace(namePlace.x, namePlace.y - 85.0f);
    colorPicker = ColorPicker::create();
    if (colorPicker != nullptr) {
        colorPicker->setAnchorPoint(Point(0.0f, 1.0f));
        colorPicker->setPosition(pickerPlace);
        formWindow->addChild(colorPicker);
    }
    createLabel("futurism_19p.fnt", "color:", Point(0.0f, 0.0f), pickerPlace, formWindow, noZOrder, 1.0f);
    // Only the smallest galaxy is played: the size choice waits in the form,
    // hidden and locked, and the galaxy loading window keeps its size 0.
    galaxySizeCaption =
        createLabel("futurism_19p.fnt", "galaxy size:", Point(0.0f, 0.0f), pickerPlace, formWindow, noZOrder, 1.0f);
    if (galaxySizeCaption != nullptr) {
        galaxySizeCaption->setVisible(false);
    }
    galaxySizeSelector = GalaxySizeSelector::create(this);
    if (galaxySizeSelector != nullptr) {
        galaxySizeSelector->setAnchorPoint(Point(0.0f, 1.0f));
        galaxySizeSelector->setPosition(pickerPlace);
        galaxySizeSelector->disabled = true;
        galaxySizeSelector->setVisible(false);
        formWindow->addChild(galaxySizeSelector);
    }

    const Point seedPlace(pickerPlace.x, pickerPlace.y - 80.0f);
    seedField = TextInputLabel::create("futurism_24p.fnt", 1.0f, white, 180, 40);
    if (seedField != nullptr) {
        seedField->setAnchorPoint(Point(0.0f, 1.0f));
        seedField->setPosition(seedPlace);
        seedField->listener = this;
        seedField->setTag(seedFieldTag);
        seedField->numericMode = true;
        // The same constant cuts the text in seedFromText, and nine is the largest count of digits
        // whose every value fits int32_t.
        seedField->maxLength = seedDigits;
        formWindow->addChild(seedField);
    }
    createLabel("futurism_19p.fnt", "seed number:", Point(0.0f, 0.0f), seedPlace, formWindow, noZOrder, 1.0f);

    // As a child of the form, the menu carries its buttons along when the form slides. Without it
    // buildDifficultyAndMode adds nothing either.
    formMenu = GuiMenu::create(this);
    if (formMenu == nullptr) {
        return;
    }
    formWindow->addChild(formMenu);
    if (GuiButton* create = makeFormButton(createTag, 120, 30)) {
        create->setLabel("create", "futurism_24p.fnt", 1.0f);
        create->setAnchorPoint(Point(1.0f, 0.0f));
        create->setPosition(Point(485.0f, 25.0f));
        formMenu->addWidget(create);
    }
    if (GuiButton* dismiss = makeFormButton(dismissTag, 30, 30)) {
        dismiss->setImage("dismiss_x_25.png");
        dismiss->setAnchorPoint(Point(1.0f, 1.0f));
        dismiss->setPosition(Point(485.0f, 385.0f));
        formMenu->addWidget(dismiss);
    }
}

// Needs the seed field and the form menu. Without them it leaves out the slider and the mode
// buttons and does not reach selectGameMode, so chosenGameMode keeps its initial 0.
void CharacterCreator::buildDifficultyAndMode() {
    if (formMenu == nullptr || seedField == nullptr) {
        return;
    }
    const Point seedPlace = seedField->getPosition();
    const auto seedWidth = static_cast<float>(seedField->getFieldWidth());
    const auto seedHeight = static_cast<float>(seedField->getFieldHeight());

    difficultySlider = GuiSlider::create("", difficultyTag, 1, 0.5f);
    if (difficultySlider != nullptr) {
        // The middle value is also what openForm resets to and what requestCreation falls back on
        // without a slider. The slider's own texts are hidden because the two labels made below
        // replace them.
        difficultySlider->setValue(0.5f);
        if (engine::LabelBMFont* own = difficultySlider->getValueLabel()) {
            own->setVisible(false);
        }
        if (engine::LabelBMFont* caption = difficultySlider->getBar()->captionLabel) {
            caption->setVisible(false);
        }
        difficultySlider->setAnchorPoint(Point(0.0f, 0.5f));
        // Right of the seed field and level with its middle: for a field of 180 by 40 at (30, 195)
        // this is x = 30 + 180 + 35 = 245 and y = 195 - 20 = 175.
        difficultySlider->setPosition(Point(seedPlace.x + seedWidth + 35.0f, seedPlace.y - seedHeight / 2.0f));
        formMenu->addWidget(difficultySlider);
        const engine::Size size = difficultySlider->getContentSize();
        difficultyCaption = createLabel("futurism_19p.fnt", "difficulty", Point(0.0f, 0.0f),
                                        Point(0.0f, size.height + 5.0f), difficultySlider, noZOrder, 1.0f);
        // The dash stands until updateWindow writes the percentage on the first frame in which the
        // window is shown.
        difficultyValueLabel = createLabel("futurism_19p.fnt", "-", Point(0.5f, 1.0f), Point(30.0f, -5.0f),
                                           difficultySlider, noZOrder, 1.0f);
    }

    const Point captionPlace(seedPlace.x, seedPlace.y - 70.0f);
    gameModeCaption =
        createLabel("futurism_19p.fnt", "game mode", Point(0.0f, 1.0f), captionPlace, formWindow, noZOrder, 1.0f);
    const Point wavesPlace(captionPlace.x, captionPlace.y - 50.0f);
    wavesLabel = createLabel("futurism_19p.fnt", "waves", Point(0.0f, 1.0f), wavesPlace, formWindow, noZOrder, 1.0f);
    survivalLabel = createLabel("futurism_19p.fnt", "survival", Point(0.0f, 1.0f),
                                Point(captionPlace.x + 90.0f, captionPlace.y - 50.0f), formWindow, noZOrder, 1.0f);
    wavesLabel->setVisible(false);
    survivalLabel->setVisible(false);

    // Each row names the member that receives its button. If a button cannot be made, that member
    // stays null, which selectGameMode allows for.
    const struct {
        int tag;
        const char* label;
        const char* tooltip;
        float x;
        GuiButton** slot;
    } modes[] = {
        {sandboxTag, "sandbox", "build anything you want with unlimited resources!", captionPlace.x + 130.0f,
         &sandboxButton},
        {survivalTag, "survival", "protect your home system and conquer the galaxy!", captionPlace.x, &survivalButton},
    };
    for (const auto& mode : modes) {
        GuiButton* button = makeFormButton(mode.tag, 100, 30);
        if (button == nullptr) {
            continue;
        }
        button->setLabel(mode.label, "futurism_19p.fnt", 1.0f);
        button->tooltip = mode.tooltip;
        button->setAnchorPoint(Point(0.0f, 1.0f));
        button->setPosition(Point(mode.x, captionPlace.y - 28.0f));
        formMenu->addWidget(button);
        *mode.slot = button;
    }

    // Sandbox opens once a game has been completed. The counter is read while the window is built,
    // so a later change shows when this method runs again.
    const int32_t completed = GameSettings::instance().gameCompleteCounter;
    if (completed <= 0 && sandboxButton != nullptr) {
        sandboxButton->setDisabled(true);
        logMessage("SANDBOX DISABLED COUNTER: %d", completed);
        createLabel("futurism_16p.fnt", "complete survival first", Point(0.5f, 1.0f),
                    Point(sandboxButton->getContentSize().width / 2.0f, -5.0f), sandboxButton, noZOrder, 1.0f)
            ->setColor(InterfaceColors::cyan);
    }

    modeArrow = createSprite("build_direction_arrow.png", Point(0.5f, 1.0f), wavesPlace, formWindow, noZOrder,
                             modeArrowScale);
    modeArrow->setColor(green);
    // Comes last because it dims one button and sends the arrow to the other, so the buttons and
    // the arrow must exist by now.
    selectGameMode(gameModeConquest);
}

// Stores the mode for requestCreation, then marks its button. A mode other than the two known ones
// is stored as well, but the buttons and the arrow stay as they were.
void CharacterCreator::selectGameMode(int32_t mode) {
    chosenGameMode = mode;
    GuiButton* target = nullptr;
    GuiButton* other = nullptr;
    if (mode == gameModeConquest) {
        target = survivalButton;
        other = sandboxButton;
    } else if (mode == gameModeWaves) {
        target = sandboxButton;
        other = survivalButton;
    } else {
        return;
    }
    // Both pairs must have the same type for the braced list to compile, which is why the
    // opacities are floats until the cast.
    for (auto [button, opacity] : {std::pair{other, unselectedModeOpacity}, std::pair{target, 255.0f}}) {
        if (button != nullptr && button->getBody() != nullptr) {
            button->getBody()->setOpacity(static_cast<uint8_t>(opacity));
        }
    }
    if (target != nullptr && modeArrow != nullptr) {
        const Point at = target->getPosition();
        const engine::Size size = target->getContentSize();
        modeArrow->cancelActions();
        // Centres the arrow under the button. For the 100 wide survival button at (30, 97) the
        // target is (80, 57): the button's lower edge is at 67, so the arrow's top ends 10 below
        // it.
        modeArrow->startAction(MoveToNonLinear::create(slideSeconds, Point(at.x + size.width / 2.0f, at.y - 40.0f)));
    }
}

// Does nothing when already open, so the slide and its sound are not restarted. Name, seed and
// difficulty start afresh; the colour and the game mode keep the last choice.
void CharacterCreator::openForm() {
    if (formOpen) {
        return;
    }
    formWindow->cancelActions();
    formWindow->startAction(MoveToNonLinear::create(slideSeconds, formShownPosition));
    if (nameField != nullptr) {
        nameField->setActive(true);
    }
    for (TextInputLabel* field : {nameField, seedField}) {
        if (field != nullptr) {
            field->clearText();
        }
    }
    if (difficultySlider != nullptr) {
        difficultySlider->setValue(0.5f);
    }
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::WindowSlideIn, AudioChannel::Hud);
    }
    formOpen = true;
    // The form lies over the row's labels: "- no fleets -" goes with them.
    for (engine::LabelBMFont* label : {fleetsLabel, countLabel, noFleetsLabel}) {
        // A label already at opacity 0 is passed over, such as noFleetsLabel while there are
        // fleets in the row.
        if (label != nullptr && label->getOpacity() != 0) {
            label->cancelActions();
            label->startAction(engine::FadeOut::create(labelFadeSeconds));
        }
    }
    // Must follow the change of formOpen, from which the layout picks the lower row height that
    // makes room for the form.
    layoutFleetList();
}

void CharacterCreator::closeForm() {
    if (!formOpen) {
        return;
    }
    if (nameField != nullptr) {
        nameField->setActive(false);
    }
    formWindow->cancelActions();
    formWindow->startAction(MoveToNonLinear::create(slideSeconds, formHiddenPosition));
    formOpen = false;
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::WindowSlideOut, AudioChannel::Hud);
    }
    clearForm();
    for (engine::LabelBMFont* label : {fleetsLabel, countLabel}) {
        if (label != nullptr) {
            label->cancelActions();
            label->startAction(engine::FadeIn::create(labelFadeSeconds));
        }
    }
    // The label comes back just for an empty row. It needs setVisible as well as the fade because
    // buildFleetList makes it invisible, and after a successful first creation the new entry is
    // already in fleetEntries here.
    if (noFleetsLabel != nullptr && fleetEntries.empty()) {
        noFleetsLabel->setVisible(true);
        noFleetsLabel->cancelActions();
        noFleetsLabel->startAction(engine::FadeIn::create(labelFadeSeconds));
    }
    layoutFleetList();
}

void CharacterCreator::clearForm() {
    logMessage("CLEAR DATA FROM FORM");
    for (TextInputLabel* field : {nameField, seedField}) {
        if (field != nullptr) {
            field->clearText();
            field->refreshText();
        }
    }
}

// Takes the events of both menus, the text fields and the erase dialog. While inputDisabled is set
// they are dropped, not queued.
void CharacterCreator::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    if (inputDisabled) {
        return;
    }
    // Handled ahead of the release test below, so Enter in a field counts whatever event code
    // comes with it.
    if (widgetTag == enterTag) {
        auto* field = dynamic_cast<TextInputLabel*>(sender);
        if (field == nullptr) {
            return;
        }
        if (field == nameField) {
            nameField->setActive(false);
            if (seedField != nullptr) {
                seedField->setActive(true);
            }
        } else if (field == seedField) {
            if (nameField != nullptr) {
                nameField->setActive(false);
            }
            seedField->setActive(false);
            // Enter in the seed field creates at once and, unlike the button, accepts an empty
            // seed, which becomes 0.
            requestCreation(false);
        }
        return;
    }
    if (eventCode != GuiEventReleased) {
        return;
    }
    switch (widgetTag) {
        case BackButtonTag:
            if (acceptBackPress()) {
                showMenuWindow(menuManager, MenuWindowMainMenu, defaultTransitionSeconds);
            }
            break;
        case dismissTag: closeForm(); break;
        case createNewTag:
            // requestCreation does not test the cap itself. It closes the form after an accepted
            // request, so the next fleet has to pass this test again. Unusable folders do not
            // count toward it.
            if (usableFleetCount() >= fleetCap) {
                showInfoMessage("fleet cap reached!", 3.0f, infoSoundAutomatic);
            } else if (formOpen) {
                closeForm();
            } else {
                openForm();
            }
            break;
        // The labels and the mode constants differ: "sandbox" is gameModeWaves and "survival" is
        // gameModeConquest.
        case sandboxTag: selectGameMode(gameModeWaves); break;
        case survivalTag: selectGameMode(gameModeConquest); break;
        case createTag: requestCreation(true); break;
        case fleetEntryTag: selectFleet(dynamic_cast<FleetEntry*>(sender)); break;
        case eraseTag: askErase(dynamic_cast<GuiButton*>(sender)); break;
        case ConfirmDialog::yesTag:
            // Before a first question the name is "-", which is too short to pass. After an erase
            // the old name stays, but a second yes finds no entry and erasePlayer returns false.
            if (pendingEraseName.size() >= 3) {
                erasePlayer(pendingEraseName);
            }
            moveConfirmDialog(confirmHiddenPosition());
            break;
        case ConfirmDialog::noTag:
            logMessage("ERASE QUESTION ANSWERED NO: %s", pendingEraseName.c_str());
            moveConfirmDialog(confirmHiddenPosition());
            break;
        default: break;
    }
}

// Checks the name, then the seed, then whether the name is taken; a refusal shows its message and
// leaves the form open with its contents. buttonPath demands a seed and also resets the galaxy
// loading window's labels.
void CharacterCreator::requestCreation(bool buttonPath) {
    const std::string name = nameField != nullptr ? nameField->text : std::string();
    if (name.size() < 3 || !isValidPlayerName(name)) {
        showInfoMessage("name is not valid!", 2.0f, infoSoundAutomatic);
        return;
    }
    const std::string seedText = seedField != nullptr ? seedField->text : std::string();
    if (buttonPath && seedText.empty()) {
        showInfoMessage("give valid seed number", 2.0f, infoSoundAutomatic);
        return;
    }
    const ColorScheme scheme = colorPicker != nullptr ? colorPicker->getSelectedScheme() : ColorScheme{};
    logMessage("CREATING NEW PLAYER WITH COLOR SCHEME: %d", scheme.id);
    // The list holds lower-cased names, so "Alpha1" is refused while "alpha1" is listed. The
    // profile itself gets the name as typed.
    const std::string lower = lowerCased(name);
    if (std::find(namesInUse.begin(), namesInUse.end(), lower) != namesInUse.end()) {
        logMessage("NAME ALREADY IN USE!");
        showInfoMessage("name already in use!", 3.0f, infoSoundAutomatic);
        return;
    }
    const float slider = difficultySlider != nullptr ? difficultySlider->getValue() : 0.5f;
    createPlayer(seedFromText(seedText), chosenGameMode, name, scheme, slider);
    if (buttonPath && menuManager != nullptr) {
        MainMenuWindow* loading = menuManager->getWindow(MenuWindowGalaxyLoading);
        // Calling an empty std::function throws, so the hook is tested along with the window.
        if (loading != nullptr && galaxyLoadingStageReset()) {
            galaxyLoadingStageReset()(*loading);
        }
    }
    closeForm();
}

bool CharacterCreator::createPlayer(int32_t seed, int32_t gameMode, const std::string& name,
                                    const ColorScheme& scheme, float sliderValue) {
    auto profile = std::make_unique<PlayerProfile>(name, scheme);
    profile->colorScheme = scheme;
    const float interval = difficultyInterval();
    // The same formula feeds the percentage in updateWindow, so the factor saved matches the one
    // the player saw.
    profile->difficultyFactor = difficultyFactorFor(interval, sliderValue);
    logMessage("NEW_PLAYER DIFFICULTY SET TO: %f", static_cast<double>(profile->difficultyFactor));
    profile->seed = seed;
    profile->gameMode = gameMode;
    profile->colorSchemeId = scheme.id;
    // canSave is asked first, and save runs only if it agrees. On either failure the half-made
    // profile is freed by its unique_ptr and the row is left unchanged.
    if (!profile->canSave() || !profile->save()) {
        logMessage("NEW PLAYER NOT SAVED: %s", name.c_str());
        showInfoMessage("fleet could not be saved!", 3.0f, infoSoundAutomatic);
        return false;
    }
    // Copied because the string goes away with the profile on the next line. The entry is then
    // built from the files just written, as for any fleet found by the scan.
    const std::string folderName = profile->name;
    profile.reset();
    if (FleetEntry* entry = buildFleetEntry(folderName)) {
        addEntry(entry);
        layoutFleetList();
    }
    // True means the profile was written, even if no entry could be built for it.
    return true;
}

void CharacterCreator::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    if (!isShown) {
        return;
    }
    if (colorPicker != nullptr && colorPicker->ring != nullptr) {
        colorPicker->drawSelectionRing();
    }
    if (difficultySlider != nullptr && difficultyValueLabel != nullptr) {
        // Worked out anew on each shown frame, so the slider needs no case in widgetEvent.
        const float factor = difficultyFactorFor(difficultyInterval(), difficultySlider->getValue());
        engine::setLabelStringFormatted(difficultyValueLabel, 32, "%d%%", difficultyPercent(factor));
        difficultyValueLabel->setColor(byteColor(difficultySlider->getBar()->fillColor));
        // Aligned after the text is set, since the label's width changes with its digits.
        alignToPixels(difficultyValueLabel);
    }
}

}  // namespace game
