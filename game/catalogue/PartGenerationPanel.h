#pragma once
// The part generator: the window in which the player researches a new ship
// part of one kind and size (a research tag, 193 to 207). A slider per shown
// statistic sets how good the part shall be and a probability slider its
// chance of success; the window shows the resulting statistics, the part's
// build price and the research cost (PartResearch computes them on every
// frame). Generate spends the cost and rolls: a 2 s animation, then the
// result for 0.85 s; a success builds the part, locked, into the player's
// tree (buildResearchPart), adds it to the designer's palette, closes the
// window, brings the research panel back and, 0.75 s later, hands the part to
// it for the reveal. A failure keeps the window open with the points spent.
//
// One research at a time: generate is refused (and its button disabled)
// while a roll, its result, a hand-over or the research panel's reveal is
// under way, so a part is paid for once. The cost the player pays is the one
// shown: the settings a research opens with appear at once, not eased in.
//
// The panel lives hidden above the screen for the designer's lifetime; the
// research panel creates it and drives it (update) every frame, shown or
// not, so a roll and its hand-over finish off screen. Times are read from the
// menu scene's clock. The research panel is not retained; it forgets itself
// here when it goes. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/catalogue/PartResearch.h"
#include "game/catalogue/ResearchPanelHost.h"
#include "game/gui/PanelSlide.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;
class GuiSlider;
class GuiWindow;
class PartSpecValueNode;
class PartUpgradeNode;
class TechTreePanel;

class PartGenerationPanel : public engine::Node {
public:
    static constexpr int closeTag = 211;
    static constexpr int generateTag = 212;
    static constexpr int probabilityTag = 213;
    static constexpr float panelWidth = 500.0f;
    static constexpr float panelHeight = 750.0f;
    // The roll's animation and how long its result shows before the part is built.
    static constexpr float rollSeconds = 2.0f;
    static constexpr float resultSeconds = 0.85f;
    // From the generator closing with a new part to the reveal.
    static constexpr float handoverSeconds = 0.75f;

    // Autoreleased, hidden at its hidden position; null when a frame, row or
    // button cannot be built.
    static PartGenerationPanel* create(ResearchPanelHost host = {});
    ~PartGenerationPanel() override;
    bool init() override;

    // Shows the generator for a research tag: its title, rows and cells,
    // the shown settings at 0.5; the research panel slides out.
    void openForResearch(int tag);
    // Slides out; unless told otherwise the research panel comes back.
    void hide(bool keepResearchPanelClosed);
    // The frame's step (roll, result, hand-over, rows, cost); `dt` only
    // reaches the rows.
    void update(float dt) override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    void setResearchPanel(TechTreePanel* panel) { researchPanel_ = panel; }
    TechTreePanel* getResearchPanel() const { return researchPanel_; }

    // A roll, its result or a hand-over is under way.
    bool isRolling() const;
    // Generate would be refused: rolling, or the research panel is revealing.
    bool isBusy() const;
    bool isShown() const { return slide_.isShown(); }
    int getResearchTag() const { return researchTag_; }
    int getPartSize() const { return partSize_; }
    float getResearchCost() const { return researchCost_; }
    float getPartPrice() const { return partPrice_; }
    bool lastRollSucceeded() const { return success_; }
    const PartResearch& getResearch() const { return research_; }
    const PanelSlide& getSlide() const { return slide_; }

    GuiButton* getGenerateButton() const { return generateButton_; }
    GuiButton* getCloseButton() const { return closeButton_; }
    GuiSlider* getProbabilitySlider() const { return probabilitySlider_; }
    GuiMenu* getMenu() const { return menu_; }
    engine::LabelBMFont* getTitleLabel() const { return titleLabel_; }
    engine::LabelBMFont* getResultLabel() const { return resultLabel_; }
    engine::LabelBMFont* getResearchCostLabel() const { return researchCostLabel_; }
    engine::LabelBMFont* getPriceLabel() const { return priceLabel_; }
    engine::LabelBMFont* getProbabilityLabel() const { return probabilityLabel_; }
    engine::Node* getSpecsBox() const;
    PartUpgradeNode* upgradeNode(int stat) const;
    PartSpecValueNode* specNode(int stat) const;

private:
    explicit PartGenerationPanel(ResearchPanelHost host);

    // Layout (PartGenerationLayout.cpp).
    bool buildFrame();
    bool buildButtons();
    bool buildBoxes();
    bool buildProbabilitySlider();
    void buildConnectors();
    bool createUpgradeNodes();
    bool createSpecValueNodes();

    void generate();
    void buildNewPart();
    void updateRoll(float now);
    void updateResult(float now);
    void updateHandover(float now);
    void scrambleResult(float now);
    void refreshSpecs();
    void applyResearch();
    void showMessage(const char* text) const;

    ResearchPanelHost host_;
    TechTreePanel* researchPanel_ = nullptr;
    PanelSlide slide_;
    int researchTag_ = -1;
    int partSize_ = -1;
    float researchCost_ = -1.0f;
    float partPrice_ = 0.0f;
    // Menu-clock seconds; -1 while nothing of the kind runs.
    float generationStart_ = -1.0f;
    float resultStart_ = -1.0f;
    float handoverTime_ = -1.0f;
    float lastScramble_ = 0.0f;
    bool success_ = false;
    // The part waiting for the hand-over; -1 none.
    int32_t newPart_ = -1;
    PartResearch research_;

    GuiWindow* window_ = nullptr;
    GuiMenu* menu_ = nullptr;
    GuiButton* closeButton_ = nullptr;
    GuiButton* generateButton_ = nullptr;
    GuiWindow* researchCostBox_ = nullptr;
    engine::LabelBMFont* researchCostLabel_ = nullptr;
    GuiWindow* priceBox_ = nullptr;
    engine::LabelBMFont* priceLabel_ = nullptr;
    GuiWindow* resultBox_ = nullptr;
    engine::LabelBMFont* resultLabel_ = nullptr;
    GuiWindow* specsBox_ = nullptr;
    engine::LabelBMFont* titleLabel_ = nullptr;
    engine::LabelBMFont* headingLabel_ = nullptr;
    GuiSlider* probabilitySlider_ = nullptr;
    engine::LabelBMFont* probabilityLabel_ = nullptr;
    engine::DrawNode* connectors_ = nullptr;
    std::array<engine::Sprite*, 2> markers_{};
    std::array<std::vector<engine::Point>, 2> paths_;
    std::vector<PartUpgradeNode*> upgradeNodes_;
    std::vector<PartSpecValueNode*> specNodes_;
};

}  // namespace game
