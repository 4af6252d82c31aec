// The designer window's input: the command handler every designer widget
// reports to, and the mouse, wheel and key handlers, all handed to the
// controller while the window is shown.

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilder.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiSwitch.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"

namespace game {

namespace {

constexpr int pressed = 1001;
constexpr int released = 1003;
// The waves back button ignores a second use this soon (game clock).
constexpr float wavesBackInterval = 2.0f;

// A null sender, or one that is not a GuiSwitch, reads as off.
bool switchOn(engine::Node* sender) {
    const auto* widget = dynamic_cast<GuiSwitch*>(sender);
    return widget != nullptr && widget->isOn();
}

}  // namespace

// Events pass the gates in order: a transition or disabled input drops them before the class
// selector or any command sees them. The selector gets every event code and filters for itself,
// and it may already have changed the model's slot or class, or asked about saving, when the rest
// runs.
void ShipBuilder::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    if (inTransition) {
        engine::logMessage("SHIP BUILDER IS IN TRANSITION: %f", static_cast<double>(gameClock()));
        return;
    }
    if (inputDisabled || !model_) {
        return;
    }
    if (host_.classSelectorEvent) {
        host_.classSelectorEvent(widgetTag, eventCode, sender);
    }
    // Given before any command, so that a part dropped below goes by the mouse position of this
    // event and not by an older one.
    controller_->pointerAt(mousePosition);
    // Palette events end here whatever their code. A release is passed on even when no part is
    // found for the sender; the controller then gets null.
    if (widgetTag >= FirstPaletteTag && widgetTag <= LastPaletteTag) {
        if (eventCode == released) {
            controller_->dropPalettePart(host_.palettePartOf ? host_.palettePartOf(sender) : nullptr);
        }
        return;
    }
    // Switches act on every event they send.
    switch (widgetTag) {
    // The shield and armour cases pass on the state read from the switch, so a repeated event
    // gives the same value. The toggle cases are told nothing of the widget's state, so each event
    // counts as one more toggle.
    case SnapSwitchTag:
        controller_->toggleSnapToGrid();
        return;
    case ShieldRangeSwitchTag:
        controller_->setShieldDisplay(switchOn(sender));
        return;
    case ArmourAreasSwitchTag:
        controller_->setArmourAreas(switchOn(sender));
        return;
    case FieldOfFireSwitchTag:
        controller_->toggleFieldsOfFire();
        return;
    case MirrorSwitchTag:
        controller_->toggleMirrorMode();
        return;
    case BuildDirectionSwitchTag:
        controller_->toggleBuildDirection();
        return;
    default:
        break;
    }
    // From here on only a release counts, so one click runs a command once.
    if (eventCode == released) {
        releasedCommand(widgetTag, sender);
    }
}

void ShipBuilder::releasedCommand(int tag, engine::Node* /*sender*/) {
    // May be null; the buttons that change windows then do everything but the change.
    MainMenuManager* scene = menuManager;
    switch (tag) {
    case SaveTag:
        controller_->requestSave();
        break;
    case EraseTag:
        controller_->requestErase();
        break;
    case ResetTag:
        controller_->requestReset();
        break;
    case GalaxyMapTag:
        if (researchPanel_ != nullptr) {
            researchPanel_->hide();
        }
        if (scene != nullptr) {
            showMenuWindow(scene, MenuWindowGalaxyMap, defaultTransitionSeconds);
        }
        break;
    case WavesBackTag:
        // A negative time never blocks. After a use at 10.0, a release at 11.5 is ignored and one
        // at 12.0 works; an ignored release does not start the wait anew.
        if (wavesBackTime_ >= 0.0f && gameClock() - wavesBackTime_ < wavesBackInterval) {
            break;
        }
        wavesBackTime_ = gameClock();
        if (scene != nullptr) {
            showMenuWindow(scene, MenuWindowWavesMode, defaultTransitionSeconds);
        }
        break;
    case HelpTag:
        if (helpArrow_ != nullptr && helpArrow_->isVisible()) {
            helpArrow_->setVisible(false);
        }
        // Without a tutorialOpen entry the tutorial counts as closed, so the button takes the
        // opening path.
        if (host_.tutorialOpen && host_.tutorialOpen()) {
            if (host_.closeTutorial) {
                host_.closeTutorial();
            }
        } else {
            // The research panel, its generator and the import panel are put away before the
            // slides open. The panel and its generator may each be missing, so both are tested.
            if (researchPanel_ != nullptr) {
                researchPanel_->hide();
                if (researchPanel_->getGenerator() != nullptr) {
                    researchPanel_->getGenerator()->hide(true);
                }
            }
            if (host_.hideImportPanel) {
                host_.hideImportPanel();
            }
            if (host_.openTutorial) {
                host_.openTutorial(0);
            }
        }
        break;
    case OrientationTag:
        // The orientation may only change while the left outline is empty. It then flips between 0
        // and 1, and any other value would go to 0.
        if (!model_->outline().leftShape.empty()) {
            showInfoMessage("erase the current design before rotating", 3.0f, infoSoundAutomatic);
        } else {
            model_->setBuildOrientation(model_->orientation() == 0 ? 1 : 0);
        }
        break;
    case ImportTag:
        if (host_.showImportPanel) {
            host_.showImportPanel();
        }
        break;
    case ResearchTag:
        if (researchArrow_ != nullptr && researchArrow_->isVisible()) {
            researchArrow_->setVisible(false);
        }
        if (host_.importPanelShown && host_.importPanelShown() && host_.hideImportPanel) {
            host_.hideImportPanel();
        }
        // The panel can be null, in which case the button has only put away the arrow and the
        // import panel.
        if (TechTreePanel* research = builtResearchPanel()) {
            if (research->isShown()) {
                research->hide();
                engine::logMessage("RESEARCH PANEL CLOSED");
            } else {
                research->show();
                engine::logMessage("RESEARCH PANEL OPENED");
            }
        }
        break;
    case ConfirmDialog::yesTag: {
        if (host_.constructShip) {
            host_.constructShip();
        }
        // A save that failed leaves the changes marked unsaved.
        const bool stillUnsaved = model_->unsavedChanges();
        // The unsaved state is read after the save but before the dialog closes, then marked
        // again, so closing cannot lose it. Otherwise a failed save could pass for a finished one,
        // and the class selector would switch slots without asking. With no constructShip entry
        // nothing is saved, and the mark stays in the same way.
        hideConfirmDialog();
        if (stillUnsaved) {
            model_->markChanged();
        }
        break;
    }
    // Closes the dialog without saving and, unlike yes, does not mark the changes again.
    case ConfirmDialog::noTag:
        hideConfirmDialog();
        break;
    default:
        break;
    }
}

// --- Mouse, wheel and keys -----------------------------------------------------

void ShipBuilder::onLeftMouseDown() {
    // The model is tested because the controller calls below rely on it. The order counts: the
    // position is set first, the target under it is found next, and only then is the press
    // handled.
    if (!isShown || !model_) {
        return;
    }
    controller_->pointerAt(mousePosition);
    controller_->refreshPointerTarget(isMouseOverPanel());
    controller_->onLeftMouseDown(isMouseOverPanel());
}

// There is no panel test here, unlike on the press, so a drag let go over a panel still reaches
// the controller and can end.
void ShipBuilder::onLeftMouseUp() {
    if (isShown && model_) {
        controller_->pointerAt(mousePosition);
        controller_->onLeftMouseUp();
    }
}

void ShipBuilder::onMouseMoved() {
    if (!active() || !model_) {
        return;
    }
    controller_->pointerAt(mousePosition);
    controller_->onMouseMoved();
}

// The wheel distance is ignored: each call is one step, however far the wheel turned. The
// controller is not given a new pointer position either and keeps the last one.
void ShipBuilder::onWheelUp(int /*wheelDelta*/) {
    if (isShown && model_) {
        controller_->onWheelUp();
    }
}

void ShipBuilder::onWheelDown(int /*wheelDelta*/) {
    if (isShown && model_) {
        controller_->onWheelDown();
    }
}

// A key can come without any mouse event before it, so the position and the target under it are
// brought up to date first.
void ShipBuilder::onKeyDown(int gameKeyCode) {
    if (!isShown || !model_) {
        return;
    }
    controller_->pointerAt(mousePosition);
    controller_->refreshPointerTarget(isMouseOverPanel());
    controller_->onKeyDown(gameKeyCode);
}

void ShipBuilder::onKeyUp(int gameKeyCode) {
    if (!isShown || !model_) {
        return;
    }
    controller_->pointerAt(mousePosition);
    controller_->refreshPointerTarget(isMouseOverPanel());
    controller_->onKeyUp(gameKeyCode);
}

}  // namespace game
