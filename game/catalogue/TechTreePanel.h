#pragma once
// The research panel: the ship designer's window onto research. It shows a
// research button for each part kind and size that can be researched (the
// research tags of ResearchTags.h), grouped by category, each with a counter
// of the researched parts against the tag's cap; a button at its cap is
// disabled for good. A released research button opens the part generator
// (PartGenerationPanel, created and owned here) for that tag.
//
// The generator hands each new part back (revealNewPart), and the panel
// plays the reveal: a glow dot runs along the category's circuit line into
// the preview frame (1.5 s), the part's icon glitches in through the reveal
// shader (until 3.5 s), and the research completes: the part is unlocked in
// the player's tree and TECH_TREE.json, the designer's palette jumps to the
// part's category and size and shows it, the counters are refreshed and, in
// conquest, the "RESEARCHER" achievement counter advances. A part handed over
// while another is being revealed waits its turn; none is ever left locked.
//
// The designer creates the panel once and calls update every frame, shown
// or not, so a reveal completes off screen too. All timing reads the menu
// scene's clock. Sounds: 8 and 9 slide, 36 reveal start, 38 icon fade-in,
// 37 research complete. Main thread only, inside the GL context.

#include <deque>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/catalogue/ResearchPanelHost.h"
#include "game/gui/PanelSlide.h"

namespace engine {
class DrawNode;
class GLProgram;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;
class GuiWindow;
class PartGenerationPanel;
struct PartSpec;

class TechTreePanel : public engine::Node {
public:
    static constexpr int closeTag = 192;
    static constexpr float panelWidth = 800.0f;
    static constexpr float panelHeight = 570.0f;
    // From the reveal's start: the dot reaches the frame, the research completes.
    static constexpr float dotSeconds = 1.5f;
    static constexpr float revealSeconds = 3.5f;

    // Autoreleased, hidden above the screen; null when a frame or button
    // cannot be built.
    static TechTreePanel* create(ResearchPanelHost host = {});
    ~TechTreePanel() override;
    bool init() override;
    // Without a host that places the generator, it joins this panel's parent.
    void onEnter() override;

    // The frame's step: the generator, the circuit lines, the "new part"
    // label and the reveal.
    void update(float dt) override;
    // Slide in (refreshing the counters, closing the generator) or out;
    // nothing when already so.
    void show();
    void hide();
    // Starts the reveal of a new part, or queues it behind the one running;
    // nothing for null.
    void revealNewPart(const PartSpec* part);
    void refreshCounts();
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    bool isShown() const { return slide_.isShown(); }
    // A reveal runs or waits.
    bool isRevealing() const { return revealStart_ >= 0.0f || !queuedParts_.empty(); }
    const PanelSlide& getSlide() const { return slide_; }
    PartGenerationPanel* getGenerator() const { return generator_; }
    GuiMenu* getMenu() const { return menu_; }
    const std::vector<GuiButton*>& getResearchButtons() const { return researchButtons_; }
    GuiButton* researchButton(int tag) const;
    engine::LabelBMFont* countLabel(int tag) const;
    engine::Sprite* getGlowDot() const { return glowDot_; }
    engine::Sprite* getPreview() const { return preview_; }
    engine::LabelBMFont* getNewPartLabel() const { return newPartLabel_; }
    engine::LabelBMFont* getSelectLabel() const { return selectLabel_; }
    int32_t getRevealedPart() const { return revealedPart_; }
    const std::vector<engine::Point>& circuitPath(int key) const;

private:
    explicit TechTreePanel(ResearchPanelHost host);

    bool buildFrame();
    bool buildResearchButtons();
    void buildCategoryLabels();
    void buildPreviewFrame();
    void buildCircuitPaths();
    void drawCircuits();
    void placeGenerator();

    void startReveal(const PartSpec& part);
    void loadPreview(const PartSpec& part);
    void updateNewPartLabel(float now);
    void updateReveal(float now);
    void completeResearch();
    void countResearchAchievement();

    ResearchPanelHost host_;
    PanelSlide slide_;
    std::map<int, std::vector<engine::Point>> circuitPaths_;
    // The five lines in the order they are drawn.
    std::vector<std::vector<engine::Point>> allPaths_;
    bool revealSoundPlayed_ = false;
    PartGenerationPanel* generator_ = nullptr;  // retained
    engine::Sprite* glowDot_ = nullptr;
    engine::DrawNode* drawNode_ = nullptr;
    std::vector<engine::Point> selectedPath_;
    // The part being revealed; -1 none.
    int32_t revealedPart_ = -1;
    std::deque<int32_t> queuedParts_;
    engine::Sprite* preview_ = nullptr;
    engine::GLProgram* revealProgram_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    // Menu-clock seconds; -1 while not animating.
    float newPartLabelStart_ = -1.0f;
    engine::LabelBMFont* newPartLabel_ = nullptr;
    engine::LabelBMFont* selectLabel_ = nullptr;
    std::map<int, engine::LabelBMFont*> countLabels_;
    std::vector<GuiButton*> researchButtons_;
    // Menu-clock seconds; -1 while no reveal runs.
    float revealStart_ = -1.0f;
    GuiWindow* window_ = nullptr;
    GuiMenu* menu_ = nullptr;
};

}  // namespace game
