#pragma once
// ShipPartsPanel is the ship designer's parts palette: one part button
// (GuiBuilderPartButton) for every part of the player's catalogue the
// designer lists (unlock state 2 or less), of which it shows the usable ones
// (unlock state 0) of one category at a time, in rows of three, with a
// column of category switches beside its right edge. The part buttons report
// to the designer (the part-button menu's listener); a released button over
// the grid places its part there.
//
// Layout of a category: its usable parts ordered by footprint width
// (ascending), equal widths by part score (descending); a row holds up to
// three parts of one size code (a different size starts a new row). A page
// holds at most 18 parts in at most six rows; the page arrows under the
// buttons reach the others. A category without usable parts shows "no parts
// of this size". Buttons of other categories wait hidden, parked at
// (-1000, -1000) and disabled.
//
// Class: destroyers never carry mothership-only parts nor the 6 x 6 (size
// code 8) weapons: their buttons stay disabled in class 2. The newest part
// of each kind (by part number, among the parts made since the catalogue
// was first generated) carries a green dot.
//
// Category tags: 174 reactors, 175 engines, 176 radars (no switch), 177
// armour, 178 artillery, 179 missiles, 180 lasers, 181 shields; a size
// filter (182 small, 183 medium, 184 large, -1 none) set before a category
// is shown opens the page holding the first part of that size.
//
// Ownership: the buttons are retained by the palette and live in its
// part-button menu; everything is a child of the panel. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

class GuiBuilderPartButton;
class GuiButton;
class GuiMenu;
class GuiSwitch;
struct PartDragView;
struct PalettePart;

// What the palette needs of the designer; every entry may be empty.
struct ShipPartsPanelHost {
    // The listener of the part buttons (the designer). Not retained.
    engine::Node* partListener = nullptr;
    // The view the held buttons' large icons follow.
    std::shared_ptr<const PartDragView> dragView;
    // A widget outside the frame joins the panels that keep the mouse from
    // the grid (the category switches).
    std::function<void(engine::Node* widget)> addPanelWidget;
    // The part information panel shows a part.
    std::function<void(int32_t partId)> showPartInfo;
};

class ShipPartsPanel : public engine::Node {
public:
    static constexpr int firstCategory = 174;
    static constexpr int lastCategory = 181;
    static constexpr int partsPerPage = 18;
    static constexpr int rowsPerPage = 6;
    static constexpr int nextPageTag = 55;
    static constexpr int previousPageTag = 56;

    ~ShipPartsPanel() override;

    // Autoreleased; null when the frame cannot be built.
    static ShipPartsPanel* create(ShipPartsPanelHost host);

    // Creates the buttons of the catalogue's listed parts that have none yet
    // (only new ones on later calls), shows the engines and the first usable
    // large engine in the information panel.
    void rebuildPartList();
    // A button for a new part; hidden until the next showCategory.
    void addPartButton(int32_t partId);
    // Lays out a category (see above); an unknown tag keeps the buttons'
    // visibility.
    void showCategory(int tag);
    // Enables the buttons of the parts the class may carry, disables the others.
    void setShipClass(int32_t shipClass);
    void setSizeFilter(int filter) { sizeFilter_ = filter; }
    void markNewestParts();
    // Shows another page of the current category (1 the first); clamped.
    void showPage(int page);

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    int currentCategory() const { return category_; }
    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    int32_t shipClass() const { return shipClass_; }
    const std::vector<GuiBuilderPartButton*>& buttons() const { return buttons_; }
    // The button of a part, or null.
    GuiBuilderPartButton* buttonFor(int32_t partId) const;
    // The first held button (null none).
    GuiBuilderPartButton* heldButton() const;
    // The shown button under the pointer (null none).
    GuiBuilderPartButton* hoveredButton() const;
    GuiMenu* partMenu() const { return partMenu_; }
    GuiSwitch* categorySwitch(int tag) const;
    GuiButton* nextPageButton() const { return nextPage_; }
    GuiButton* previousPageButton() const { return previousPage_; }
    engine::LabelBMFont* emptyLabel() const { return emptyLabel_; }
    engine::LabelBMFont* pageLabel() const { return pageLabel_; }

    // The unit type a category tag shows; -1 for other tags.
    static int32_t categoryUnitType(int tag);

private:
    explicit ShipPartsPanel(ShipPartsPanelHost host);
    bool init() override;
    void buildSwitches();
    void buildPageControls();
    GuiBuilderPartButton* makeButton(int32_t partId);
    bool usableInClass(const GuiBuilderPartButton& button) const;
    void parkButton(GuiBuilderPartButton* button);
    void layOutPage();
    void updatePageControls();

    ShipPartsPanelHost host_;
    float width_ = 210.0f;
    float height_ = 420.0f;
    int category_ = -1;
    int32_t shipClass_ = 0;
    int page_ = 1;
    int pageCount_ = 0;
    int sizeFilter_ = -1;
    GuiMenu* switchMenu_ = nullptr;
    GuiMenu* partMenu_ = nullptr;
    std::vector<GuiSwitch*> switches_;
    std::vector<GuiBuilderPartButton*> buttons_;
    // The current category's shown buttons in layout order, with the page
    // each is on and its place on that page.
    struct Slot {
        GuiBuilderPartButton* button = nullptr;
        int page = 1;
        int row = 1;
        int column = 0;
    };
    std::vector<Slot> layout_;
    GuiButton* nextPage_ = nullptr;
    GuiButton* previousPage_ = nullptr;
    engine::LabelBMFont* pageLabel_ = nullptr;
    engine::LabelBMFont* emptyLabel_ = nullptr;
    engine::DrawNode* drawNode_ = nullptr;
};

}  // namespace game
