#pragma once
// GalaxyEventNotificationPanel is the galaxy map's mission window: the
// current mission (what, where, the reward, the duration), accept (267) and
// decline (268) for a mission offered, cancel (269, with an experience
// penalty) for one accepted, and the kind and progress of the accepted
// mission beside the arrow (266) that slides the window in and out. Parked
// above the screen, its arrow peeking in, while collapsed. The map window
// makes it, sets `owner` and, at its first activation with a mission held,
// accepts, shows and refreshes it. Main thread only, inside the GL context.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GalaxyViewWindow;
class GuiButton;
class PlayerProfile;
struct GalaxyMission;

class GalaxyEventNotificationPanel : public engine::Node {
public:
    static constexpr int arrowTag = 266;
    static constexpr int acceptTag = 267;
    static constexpr int declineTag = 268;
    static constexpr int cancelTag = 269;
    static constexpr float frameWidth = 500.0f;
    static constexpr float frameHeight = 300.0f;

    static GalaxyEventNotificationPanel* create();
    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    void showMission(const GalaxyMission& mission);
    // Accepts the profile's first mission (it must hold one).
    void acceptMission();
    void clearMission(bool penalty);
    void refreshMissionProgress();
    void collapse();
    void expand();
    // Per frame; nothing to do.
    void update(float dt) override;

    GalaxyViewWindow* owner = nullptr;
    engine::Point shownPosition;
    engine::Point collapsedPosition;
    bool open = false;
    float openTime = -1.0f;

    GuiButton* arrowButton() const { return arrow_; }
    GuiButton* acceptButton() const { return accept_; }
    GuiButton* declineButton() const { return decline_; }
    GuiButton* cancelButton() const { return cancel_; }
    engine::LabelBMFont* kindLabel() const { return kind_; }
    engine::LabelBMFont* progressLabel() const { return progress_; }
    engine::LabelBMFont* typeLabel() const { return type_; }
    engine::LabelBMFont* descriptionLabel() const { return description_; }

private:
    GalaxyEventNotificationPanel() = default;
    PlayerProfile* profile() const;
    void showAcceptedControls(bool accepted);

    GuiButton* arrow_ = nullptr;
    GuiButton* accept_ = nullptr;
    GuiButton* decline_ = nullptr;
    GuiButton* cancel_ = nullptr;
    float arrowScaleY_ = 1.0f;
    engine::LabelBMFont* kind_ = nullptr;
    engine::LabelBMFont* progress_ = nullptr;
    engine::LabelBMFont* description_ = nullptr;
    engine::LabelBMFont* metal_ = nullptr;
    engine::LabelBMFont* fuel_ = nullptr;
    engine::LabelBMFont* experience_ = nullptr;
    engine::LabelBMFont* duration_ = nullptr;
    engine::LabelBMFont* type_ = nullptr;
};

}  // namespace game
