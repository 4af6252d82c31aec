// The designer window's construction: the model, validator and controller
// wired to the window and its host, the canvas, labels and panels, and the
// class and slot switches.

#include "game/designer/ShipBuilder.h"

#include <chrono>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/ResearchPanelHost.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignImages.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/ShipClassSelector.h"
#include "game/designer/ShipDesignTipsPanel.h"
#include "game/designer/ShipImportPanel.h"
#include "game/designer/ValidatorLabels.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

// The designer window constructed last, or null when it is gone. The constructor sets it, so code
// running during init can already find a window that is not finished.
ShipBuilder* currentShipBuilder = nullptr;

namespace {

using Clock = std::chrono::steady_clock;

// How far above the window's usual message place (one line over the bottom
// edge) the designer shows its messages: clear of its bottom-left buttons.
constexpr float infoMessageLift = 90.0f;
// Above the panels (10), the import panel (15) and the confirmation (20).
constexpr int infoMessageZ = 30;

long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

// Hands over a maker, so no window is built here. The draw count is worked out at registration,
// without a window.
void registerDesignerWindow() {
    setMenuWindowMaker(MenuWindowShipDesigner, [] { return ShipBuilder::create(); }, ShipBuilder::setUpGameDraws());
}

int ShipBuilder::setUpGameDraws() { return 1 + ShipDesignTipsPanel::fadeLabelCount; }

// On unless the environment switch turns it off. It is read once at program start, and each window
// takes the value in its constructor, so a later change affects only windows built afterwards.
bool designerLayerKeptWindowWay = !engine::environmentSwitchedOff("TESSARY_DESIGNER_WINDOW_WAY");

ShipBuilder::ShipBuilder() {
    currentShipBuilder = this;
    setLayerTextureKeptWindowWay(designerLayerKeptWindowWay);
}

ShipBuilder::~ShipBuilder() {
    // Imports let go of the editor first; the model tells the controller
    // about the parts it lets go of.
    files_.reset();
    model_.reset();
    controller_.reset();
    // A newer window may have taken the pointer over in the meantime; clearing it regardless would
    // lose that one.
    if (currentShipBuilder == this) {
        currentShipBuilder = nullptr;
    }
}

// Returns null when init fails, after deleting the half-built window. On success the window is
// autoreleased, so a caller that wants to keep it has to retain it or add it to a parent.
ShipBuilder* ShipBuilder::create() {
    auto* window = new ShipBuilder();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The order of the steps matters. The model comes before the files, which take a reference to it;
// files and canvas stand before applyColorScheme, which passes the colours on to whichever of them
// exists; the panels come last and find the model, files and canvas ready. A false return leaves
// the window partly built for create to delete.
bool ShipBuilder::init() {
    const Clock::time_point start = Clock::now();
    if (!MainMenuWindow::init()) {
        return false;
    }
    if (titleLabel != nullptr) {
        titleLabel->setLabelText("");
    }
    // The designer leaves by its own commands; it shows no back arrow.
    if (backButton != nullptr) {
        backButton->setVisible(false);
        // Moved far outside the window as well as hidden, so its place cannot be covered by it
        // even if it is made visible again.
        backButton->setPosition(Point(-1000.0f, -1000.0f));
    }
    backWindowId = -1;
    // The bottom-left corner holds the galaxy and research buttons and the
    // research hint beside them: messages ("... saved") stand above them.
    infoMessagePosition = Point(20.0f, infoMessagePosition.y + infoMessageLift);
    // A message stands over the panels, whatever a smaller screen puts
    // under it.
    if (infoLabel != nullptr) {
        reorderChild(infoLabel, infoMessageZ);
    }
    profile_ = GameState::instance().profile;

    buildModel();
    buildFiles();
    canvas_ = DesignerCanvas::create(getContentSize());
    if (canvas_ == nullptr) {
        return false;
    }
    addChildWithZ(canvas_, -10);
    // The design's picture lies under everything, as the window's own child:
    // outside a transition the layer starts as a copy of it (the canvas node
    // itself then draws nothing).
    engine::RenderTexture* composite = canvas_->getComposite();
    composite->removeFromParent();
    addChildWithZ(composite, -10);
    canvas_->setSkipInLayerTexture(true);
    addTransitionShader(composite);
    setBottomTexture(composite);
    // Gives the files and the canvas a set of colours even without a profile; a profile's own
    // scheme then replaces it.
    applyColorScheme(ColorSchemeTable::build()[1]);
    if (profile_ != nullptr) {
        applyColorScheme(profile_->colorScheme);
    }
    buildLabels();
    const Clock::time_point panelsStart = Clock::now();
    buildPanels();
    DesignerPanels::attach(*this);
    teaching_ = attachDesignerTeaching(*this);
    const long panels = millisecondsSince(panelsStart);
    engine::logMessage("BUILDER INIT DURATIONS - TOTAL: %ld  PANELS_TOTAL: %ld  PARTS_PANEL: %ld  TECH_TREE_PANEL: %ld",
                       millisecondsSince(start), panels, 0L, panels);
    return true;
}

// Creates the model and then the controller that works on it. The model's callbacks may fire while
// controller_ is still null, hence the checks. The callbacks look into host_ when they are called,
// not now, so a function a panel puts there later takes effect without rewiring, and an entry
// nobody filled is passed over.
void ShipBuilder::buildModel() {
    // A generator of the window's own, started from a gameRand value. The services carry only a
    // bare pointer to it, so random_ must live as long as whatever uses them.
    random_ = std::make_unique<engine::RandomGenerator>(engine::gameRand());
    DesignModelServices services;
    // Two clocks are handed out: the window's own, read through this, and the global menu clock.
    services.windowClock = [this] { return windowClock; };
    services.gameClock = [] { return menuClock; };
    services.random = random_.get();
    services.profile = profile_;

    DesignModelHost modelHost;
    modelHost.showInfoMessage = [this](const std::string& text, float seconds, int sound) {
        showInfoMessage(text, seconds, sound);
    };
    // The controller hears of a new part before the host's hook does; partRemoving keeps the same
    // order.
    modelHost.partCreated = [this](const ShipDesignPart& part) {
        if (controller_) {
            controller_->partCreated(part);
        }
        if (host_.partCreated) {
            host_.partCreated(part);
        }
    };
    modelHost.partRemoving = [this](const ShipDesignPart& part) {
        if (controller_) {
            controller_->partRemoving(part);
        }
        if (host_.partRemoving) {
            host_.partRemoving(part);
        }
    };
    modelHost.figuresChanged = [this] {
        if (host_.figuresChanged) {
            host_.figuresChanged();
        }
    };
    modelHost.shieldLinksChanged = [this] {
        if (controller_) {
            controller_->dropShieldLinks();
        }
    };
    modelHost.validatorCleared = [this] { validator_.clear(); };
    modelHost.shipClassChanged = [this](int32_t shipClass) {
        if (host_.shipClassChanged) {
            host_.shipClassChanged(shipClass);
        }
        // The recommended specs are a mothership's.
        if (host_.showDesignTips) {
            // Called for every class change the model reports, with false for classes other than 0
            // or when tips are switched off, so the same call also takes the tips away.
            host_.showDesignTips(shipClass == 0 && !GameSettings::instance().disableGameTips);
        }
    };
    modelHost.showDesign = [this](ShipDesign& design) {
        // buildFiles fills host_.showDesign with the files' own function, so the other branch
        // serves only until then. It empties the editor so that the previous design does not stay
        // on view in place of the requested one.
        if (host_.showDesign) {
            host_.showDesign(design);
        } else {
            engine::logMessage("NOTHING SHOWS SAVED DESIGNS YET: THE EDITOR IS CLEARED");
            model_->clearDesign();
        }
    };
    modelHost.saveCurrentDesign = [this] {
        if (host_.constructShip) {
            host_.constructShip();
        }
    };

    // setShipClass works on this same model, so the model is created with the largest build area
    // instead of that of one class.
    const auto [columns, rows] = DesignModel::largestBuildArea();
    model_ = std::make_unique<DesignModel>(columns, rows, services, modelHost);
    DesignerView& view = model_->view();
    view.screenSize = getContentSize();
    // Starts the pan at the middle of the window: a 1280 x 720 window gives (640, 360).
    view.panOffset = Point(view.screenSize.width * 0.5f, view.screenSize.height * 0.5f);
    view.zoom = 0.25f;

    DesignerActions actions;
    actions.playSound = [](int soundId) { playInterfaceSound(static_cast<SoundId>(soundId)); };
    actions.showInfoMessage = [this](const std::string& text, float seconds, int sound) {
        showInfoMessage(text, seconds, sound);
    };
    actions.showMenuWindow = [this](int shownId, float seconds) {
        // The window's own menu scene is preferred and the global one is the fallback. With
        // neither, the request is logged and dropped.
        MainMenuManager* scene = menuManager != nullptr ? menuManager : currentMenuManager;
        if (scene != nullptr) {
            showMenuWindow(scene, shownId, seconds);
        } else {
            engine::logMessage("SHIP BUILDER HAS NO MENU SCENE TO SHOW WINDOW %d", shownId);
        }
    };
    // Hiding counts from the moment hideStartedAt is above 0; zero or less means no hide is under
    // way. active() tests the same field the other way round.
    actions.windowHiding = [this] { return closing_ || hideStartedAt > 0.0f; };
    actions.setSwitch = [this](int tag, bool on) {
        if (host_.setSwitch) {
            host_.setSwitch(tag, on);
        }
    };
    // The rules are put together on each call from the class of that moment, so a class switch
    // needs no word to the controller.
    actions.validationRules = [this] { return ValidationRules::current(profile_, model_->shipClass()); };
    controller_ = std::make_unique<DesignerController>(*model_, validator_, services, std::move(actions), host_,
                                                       keyPressTimes);
}

// Connects the design files to the window in both directions. The files get callbacks into the
// window, and host_ gets three functions that lead to the files. Two of these complete paths begun
// in buildModel: the model's saveCurrentDesign reaches the files through host_.constructShip, and
// its showDesign through host_.showDesign. model_ must exist already.
void ShipBuilder::buildFiles() {
    DesignFilesHost filesHost;
    filesHost.showInfoMessage = [this](const std::string& text, float seconds, int sound) {
        showInfoMessage(text, seconds, sound);
    };
    filesHost.playSound = [](int soundId) { playInterfaceSound(static_cast<SoundId>(soundId)); };
    filesHost.validate = [this] {
        // The validator is shared with the controller and holds the result of its last run, so
        // validation has to run before valid() is read.
        controller_->validate(true);
        return validator_.valid();
    };
    filesHost.writeImages = [](const ShipDesign& design, PlayerProfile* profile) {
        return writeDesignImages(design, profile);
    };
    filesHost.designShown = [this] { centreShownDesign(); };
    filesHost.createDesignSlots = [this] {
        if (host_.createDesignSlots) {
            host_.createDesignSlots();
        }
    };
    filesHost.refreshDesignSlots = [this] {
        if (host_.refreshDesignSlots) {
            host_.refreshDesignSlots();
        }
    };
    filesHost.refreshFleetImages = [this](int32_t unitType, int32_t slot) {
        if (host_.refreshFleetImages) {
            host_.refreshFleetImages(unitType, slot);
        }
    };
    filesHost.recommendedSpecsMissing = [this] {
        // With no function in place, nothing is reported missing.
        return host_.recommendedSpecsMissing ? host_.recommendedSpecsMissing() : false;
    };
    filesHost.queueTip = [this](int type, float seconds, const std::string& title, const std::string& text) {
        if (host_.queueTip) {
            host_.queueTip(type, seconds, title, text);
        }
    };
    files_ = std::make_unique<DesignFiles>(*model_, profile_, [] { return menuClock; }, std::move(filesHost));
    host_.constructShip = [this] { files_->constructShipForPlayer(); };
    host_.reloadSavedDesign = [this](int32_t shipClass, int32_t slot) { files_->reloadSavedDesign(shipClass, slot); };
    host_.showDesign = [this](ShipDesign& design) { files_->showDesign(design); };
}

// Shifts the pan by the distance from the hull's centroid on screen to the middle of the window: a
// centroid at (500, 300) in a 1280 x 720 window moves it by (140, 60). Does nothing while the
// window is not shown.
void ShipBuilder::centreShownDesign() {
    if (!isShown) {
        return;
    }
    DesignerView& view = model_->view();
    const Point centre = view.toScreen(model_->outline().centroid);
    view.panOffset = view.panOffset + Point(view.screenSize.width * 0.5f - centre.x,
                                            view.screenSize.height * 0.5f - centre.y);
}

void ShipBuilder::buildLabels() {
    const engine::Size size = getContentSize();
    validatorLabels_ = std::make_unique<ValidatorLabels>(this, size);
    // The statistics column: a title and its value for each figure.
    for (const char* title : {"SHIP TYPE:", "BUILD AREA:", "SHAPE POINTS:", "PART COUNT:"}) {
        // The title and its value go into one flat list, so titles land on even places and values
        // on odd ones: 0 and 1 for the ship type, 2 and 3 for the build area. This holds as long
        // as every label could be created.
        for (const char* text : {title, "-"}) {
            engine::LabelBMFont* label = createLabel("futurism_16p.fnt", text, Point(0.0f, 0.5f), Point(), this,
                                                     sceneTextZ, 1.0f);
            if (label == nullptr) {
                continue;
            }
            // A comparison of pointers, not of text: the first entry of the inner list is title
            // itself, so anything else is the value.
            if (text != title) {
                label->setColor(engine::RgbColor{0, 255, 0});
            }
            statisticsLabels_.push_back(label);
        }
    }
    pointLabelX_ = createLabel("futurism_16p.fnt", "", Point(0.0f, 0.5f), Point(), this, sceneTextZ, 1.0f);
    pointLabelY_ = createLabel("futurism_16p.fnt", "", Point(0.0f, 0.5f), Point(), this, sceneTextZ, 1.0f);
    upgradeLabel_ = createLabel("futurism_16p.fnt", "-", Point(0.5f, 0.5f),
                                Point(size.width * 0.5f, size.height * 0.5f), this, noZOrder, 1.0f);
    if (upgradeLabel_ != nullptr) {
        upgradeLabel_->setColor(engine::RgbColor{0, 255, 0});
        // Fully transparent from the start, so the placeholder dash in the middle of the window is
        // not seen until the opacity is raised. The construction caption begins the same way.
        upgradeLabel_->setOpacity(0);
    }
    constructionCaption_ = createLabel("whiteGlowSmall.fnt", "mothership under construction", Point(0.5f, 0.5f),
                                       Point(size.width * 0.5f, size.height * 0.5f), this, noZOrder, 0.9f);
    if (constructionCaption_ != nullptr) {
        constructionCaption_->setOpacity(0);
    }
}

ResearchPanelHost ShipBuilder::researchPanelHost() {
    // The part palette and information panel fill the palette entries
    // (showPaletteCategory, paletteCategory, setPaletteSizeFilter,
    // addPartButton) and showPartInfo when they stand.
    ResearchPanelHost research;
    research.addPanel = [this](engine::Node* panel) { addPanel(panel); };
    research.showInfoMessage = [this](const std::string& text, float seconds, int sound) {
        showInfoMessage(text, seconds, sound);
    };
    research.showPartInfo = [this](int32_t partId) {
        if (host_.showPartInfo) {
            host_.showPartInfo(partId);
        }
    };
    research.showPaletteCategory = [this](int tag) {
        if (host_.showPaletteCategory) {
            host_.showPaletteCategory(tag);
        }
    };
    // Returns -1 as long as no palette has supplied a category.
    research.paletteCategory = [this] { return host_.paletteCategory ? host_.paletteCategory() : -1; };
    research.setPaletteSizeFilter = [this](int filter) {
        if (host_.setPaletteSizeFilter) {
            host_.setPaletteSizeFilter(filter);
        }
    };
    research.addPartButton = [this](int32_t partId) {
        if (host_.addPartButton) {
            host_.addPartButton(partId);
        }
    };
    return research;
}

// Builds the research panel on the first call and returns the same one afterwards. After a failed
// attempt researchPanel_ is still null, so the next call tries again; callers must expect null.
TechTreePanel* ShipBuilder::builtResearchPanel() {
    if (researchPanel_ != nullptr) {
        return researchPanel_;
    }
    // The generator joins the window (as a panel) while the research panel is made.
    researchPanel_ = TechTreePanel::create(researchPanelHost());
    if (researchPanel_ == nullptr) {
        engine::logMessage("THE RESEARCH PANEL COULD NOT BE BUILT");
        return nullptr;
    }
    addPanel(researchPanel_);
    // Nonzero means buildPanels set two arrival numbers aside. With 40 reserved the generator gets
    // 40 and the panel 41, as if both had been built back then. The generator is renumbered only
    // when it is a direct child of this window.
    if (researchArrival_ != 0) {
        PartGenerationPanel* generator = researchPanel_->getGenerator();
        if (generator != nullptr && generator->getParent() == this) {
            generator->setArrivalOrder(researchArrival_);
        }
        researchPanel_->setArrivalOrder(researchArrival_ + 1);
    }
    return researchPanel_;
}

void ShipBuilder::buildPanels() {
    if (researchPanelBuiltOnFirstShow) {
        // The generator's arrival, then the panel's.
        researchArrival_ = engine::arrivalCounter;
        // Skips the two reserved numbers so that nodes arriving from now on are numbered after the
        // research panel, although it is built later.
        engine::arrivalCounter += 2;
    } else {
        builtResearchPanel();
    }
    const engine::Size size = getContentSize();
    buildClassSelector();
    buildImportPanel();
    confirmDialog_ = ConfirmDialog::create(this, "do you want to construct this ship?");
    if (confirmDialog_ != nullptr) {
        // Centred; shown with its top 200 below the screen's top, hidden with
        // its top half a screen above it.
        const float x = (size.width - confirmDialog_->getWidth()) * 0.5f;
        const float height = confirmDialog_->getHeight();
        // With a window 768 high and a dialog 100 high, the shown y is 768 - 200 - 100 = 468 and
        // the hidden y is 1152 - 100 = 1052, which is clear of the top edge.
        confirmSlide_.setPositions(Point(x, size.height - 200.0f - height), Point(x, size.height * 1.5f - height));
        confirmDialog_->setPosition(confirmSlide_.hiddenPosition());
        addChildWithZ(confirmDialog_, 20);
    }
}

// The host's slot functions are filled in only once the selector stands. If it could not be made
// they stay empty, and the callbacks given to the files in buildFiles then do nothing. Those
// callbacks read host_ when called, so it does no harm that they were made earlier.
void ShipBuilder::buildClassSelector() {
    classSelector_ = ShipClassSelector::create(*this);
    if (classSelector_ == nullptr) {
        engine::logMessage("THE CLASS SELECTOR COULD NOT BE BUILT");
        return;
    }
    // At the top, right of the parts palette and its category buttons, the
    // slot list unfolding downwards beside them.
    const engine::Size size = getContentSize();
    classSelector_->setPosition(Point(300.0f, size.height - 150.0f));
    addPanel(classSelector_);
    host_.classSelectorEvent = [this](int tag, int code, engine::Node* sender) {
        classSelector_->widgetEvent(tag, code, sender);
    };
    host_.createDesignSlots = [this] { classSelector_->createDesignSlotButtons(); };
    host_.refreshDesignSlots = [this] { classSelector_->refreshDesignSlots(); };
}

void ShipBuilder::buildImportPanel() {
    importPanel_ = ShipImportPanel::create(*this);
    if (importPanel_ == nullptr) {
        engine::logMessage("THE IMPORT PANEL COULD NOT BE BUILT");
        return;
    }
    // Added directly, because addPanel would put it at 10, level with the panels it has to cover;
    // 15 still leaves it under the confirmation.
    addChildWithZ(importPanel_, 15);
    addBlurWindow(importPanel_);
    host_.showImportPanel = [this] { importPanel_->show(); };
    host_.hideImportPanel = [this] { importPanel_->hide(); };
    host_.importPanelShown = [this] { return importPanel_->isShown(); };
    // Refreshes the preview on every call, and takes the entry off the panel's list only when the
    // files report true for the import. The time argument is not used.
    host_.updateImport = [this](float) {
        importPanel_->updatePreview();
        if (files_->updateImport()) {
            importPanel_->removeImportedEntry();
        }
    };
}

void ShipBuilder::askSaveCurrentDesign() {
    if (confirmDialog_ == nullptr) {
        return;
    }
    // One dialog serves more than one question, so the text is set before it slides in.
    if (engine::LabelBMFont* question = confirmDialog_->getQuestionLabel()) {
        question->setLabelText("Save current design?");
    }
    showConfirmDialog();
}

// Takes a panel into the window: as a child if it has no parent yet, for the blur, and into the
// list isMouseOverPanel searches. A panel that already sits somewhere keeps its parent and z
// order. The list is not checked for duplicates, so call this once per panel.
void ShipBuilder::addPanel(engine::Node* panel) {
    if (panel == nullptr) {
        return;
    }
    if (panel->getParent() == nullptr) {
        addChildWithZ(panel, 10);
    }
    addBlurWindow(panel);
    panels_.push_back(panel);
}

// Lists a widget for the mouse test alone; it gets neither a parent nor a blur here, so the caller
// has to place it.
void ShipBuilder::addPanelWidget(engine::Node* widget) {
    if (widget != nullptr) {
        panels_.push_back(widget);
    }
}

void ShipBuilder::applyColorScheme(const ColorScheme& scheme) {
    colors_ = designerColorsFrom(scheme);
    // The checks let a scheme be applied before the files or the canvas exist; the colours are
    // kept in colors_, but whatever is created afterwards is not told of them here.
    if (files_ != nullptr) {
        files_->setHullColour(scheme.colors[1]);
    }
    if (canvas_ != nullptr) {
        canvas_->setColors(colors_);
    }
}

// Takes the pointer to world space and then into each panel's own space, so a panel may sit under
// another parent or be moved. Hidden panels do not count. The left and bottom edges are outside
// and the right and top ones inside: a panel 200 wide is hit at x = 200 but not at x = 0.
bool ShipBuilder::isMouseOverPanel() const {
    const Point world = const_cast<ShipBuilder*>(this)->toWorldSpace(mousePosition);
    for (engine::Node* panel : panels_) {
        if (!panel->isVisible()) {
            continue;
        }
        const Point local = panel->toNodeSpace(world);
        const engine::Size size = panel->getContentSize();
        if (local.x > 0.0f && local.y > 0.0f && local.x <= size.width && local.y <= size.height) {
            return true;
        }
    }
    return false;
}

void ShipBuilder::setTutorialArrows(engine::Sprite* helpArrow, engine::Sprite* researchArrow) {
    helpArrow_ = helpArrow;
    researchArrow_ = researchArrow;
    // They sway every frame over the standing controls: drawn over the
    // layer's picture, they do not have it drawn again round them.
    drawOverLayerTexture(helpArrow);
    drawOverLayerTexture(researchArrow);
}

void ShipBuilder::setCommandButtons(engine::Node* helpButton, engine::Node* researchButton) {
    helpButton_ = helpButton;
    researchButton_ = researchButton;
}

void ShipBuilder::showConfirmDialog() {
    if (confirmDialog_ != nullptr) {
        confirmSlide_.show(confirmDialog_, 0.5f);
    }
}

// Besides sliding the dialog out, this clears the model's unsaved changes, and does so even when
// there is no dialog. Call it only where that mark may go.
void ShipBuilder::hideConfirmDialog() {
    if (confirmDialog_ != nullptr) {
        confirmSlide_.hide(confirmDialog_, 0.5f);
    }
    model_->clearUnsavedChanges();
}

float ShipBuilder::gameClock() const { return menuClock; }

// True from being shown until a hide begins, so it turns false while the window is still sliding
// or fading out.
bool ShipBuilder::active() const { return isShown && hideStartedAt <= 0.0f; }

// --- Class and slot ------------------------------------------------------------------

bool ShipBuilder::setShipClass(int32_t shipClass, bool force) { return model_->setShipClass(shipClass, force); }

// The model owns class and slot; the window only passes the request and the model's answer
// through, and other parts learn of a new class from the model's shipClassChanged callback.
bool ShipBuilder::setSlot(int32_t slot, bool force) { return model_->setSlot(slot, force); }

}  // namespace game
