/*
 * Slides in a panel that lists ship designs page by page and previews one of them. show reads the
 * list from disk into entries_, which own the designs; selected_ and previewed_ only point into
 * them and are cleared with the list. widgetEvent turns released buttons into paging, selecting,
 * closing or importing. updatePreview, run each frame, picks the hovered design or else the
 * selected one and redraws when its key has changed. An import takes two steps: importSelected
 * moves the design out and leaves an entry with a null design, and removeImportedEntry later takes
 * that entry away.
 */
#include "game/designer/ShipImportPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ImportCandidates.h"
#include "game/designer/ShipBuilder.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/Triangulation.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

// Read from the environment once, during static initialisation; a later change of the environment
// does not reach it.
bool importPreviewKept = !engine::environmentSwitchedOff("TESSARY_IMPORT_PREVIEW_KEPT");

namespace {

constexpr int released = 1003;
// The largest outline coordinate is scaled to this length, which leaves a margin inside the 300 by
// 300 preview box.
constexpr float previewSize = 250.0f;
// Buttons are 60 high, so this step leaves a gap of about 16.7 between them. Five rows run from y
// 480 down to about 173, just above the page arrows at 110.
constexpr float entryStep = 76.666664f;
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor red{255, 0, 0};

const char* const labelFont = "futurism_19p.fnt";
const char* const smallFont = "futurism_16p.fnt";

}  // namespace

ShipImportPanel::ShipImportPanel(ShipBuilder& builder) : builder_(builder) {}

ShipImportPanel::~ShipImportPanel() = default;

// A panel whose init fails has not entered the autorelease pool yet, so it is deleted directly. A
// finished one is autoreleased: the caller has to add it to a parent or retain it.
ShipImportPanel* ShipImportPanel::create(ShipBuilder& builder) {
    auto* panel = new ShipImportPanel(builder);
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool ShipImportPanel::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(engine::Size(width, height));
    setAnchorPoint(Point(0.5f, 0.5f));
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(width, height, 100.0f), cornerDecorLines(width, height), 0.0f);
    if (frame != nullptr) {
        addChild(frame);
    }
    // The list code adds and removes buttons through menu_ without a null check, so a missing menu
    // fails the whole panel, while a missing frame, button or label is tolerated.
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChildWithZ(menu_, 2);

    // Passes a null button through, which is why importButton_ is tested again before it gets its
    // label.
    const auto addButton = [this](GuiButton* button, Point at) {
        if (button != nullptr) {
            button->setAnchorPoint(Point(0.5f, 0.5f));
            button->setPosition(at);
            menu_->addWidget(button);
        }
        return button;
    };
    addButton(createCloseButton(dismissTag), Point(width - 20.0f, height - 20.0f));
    addButton(createIconButton(previousPageTag, 35, 35, "parts_page_back_arrow.png"), Point(170.0f, 110.0f));
    addButton(createIconButton(nextPageTag, 35, 35, "parts_page_forward_arrow.png"), Point(230.0f, 110.0f));
    importButton_ = addButton(createIconButton(importTag, 100, 35, ""), Point(width - 200.0f, 70.0f));
    if (importButton_ != nullptr) {
        importButton_->setLabel("import", labelFont, 1.0f);
        importButton_->tooltip = "import selected design to ship builder";
    }
    pageLabel_ = createLabel(labelFont, "0/0", Point(0.5f, 0.5f), Point(200.0f, 110.0f), this, 1, 1.0f);
    createLabel(labelFont, "designs", Point(0.5f, 1.0f), Point(200.0f, height - 40.0f), this, 1, 1.0f);

    // Centre of the preview box, (600, 370). drawPreview works out the same point on its own, so
    // both must change together.
    const Point box(width - 200.0f, height - 230.0f);
    if (GuiWindow* preview = createValueBox(300.0f, 300.0f)) {
        preview->setPosition(box);
        addChild(preview);
    }
    createLabel(labelFont, "preview", Point(0.5f, 0.0f), box + Point(0.0f, 158.0f), this, 1, 1.0f);
    createLabel(labelFont, "parts", Point(1.0f, 0.5f), box + Point(-10.0f, -172.0f), this, 1, 1.0f);
    // The text is a placeholder: clearEntries writes "-" over it at the first show, and
    // drawPreview writes the part count.
    partCountLabel_ = createLabel(labelFont, "300x500", Point(0.0f, 0.5f), box + Point(10.0f, -172.0f), this, 1, 1.0f);
    selectedLabel_ = createLabel(labelFont, "selected", Point(0.5f, 0.5f), box + Point(0.0f, -205.0f), this, 1, 1.0f);
    ownerLabel_ = createLabel(labelFont, "----", Point(0.5f, 0.5f), box + Point(0.0f, -232.0f), this, 1, 1.0f);
    titleLabel_ = createLabel(labelFont, "----", Point(0.5f, 0.5f), box + Point(0.0f, -259.0f), this, 1, 1.0f);
    if (titleLabel_ != nullptr) {
        titleLabel_->setColor(green);
    }
    createLabel(smallFont, "NOTE!\nShip part specs might not match the import!", Point(0.5f, 0.5f),
                Point(width - 200.0f, 25.0f), this, 1, 0.8f);

    hullNode_ = engine::DrawNode::create();
    lineNode_ = engine::DrawNode::create();
    iconLayer_ = engine::Node::create();
    // One of these nodes may be missing without failing init; updatePreview then draws nothing at
    // all.
    for (engine::Node* node : {static_cast<engine::Node*>(hullNode_), static_cast<engine::Node*>(iconLayer_),
                               static_cast<engine::Node*>(lineNode_)}) {
        if (node != nullptr) {
            addChildWithZ(node, 1);
        }
    }
    applyHudScale(this);
    // Parked with its centre half a panel plus 60 above the designer's top edge, so at scale 1 the
    // lower edge clears it by 60. hide slides back to this same point.
    setPosition(Point(screenCentre().x, builder_.getContentSize().height + height / 2.0f + 60.0f));
    return true;
}

Point ShipImportPanel::screenCentre() const {
    const engine::Size size = builder_.getContentSize();
    return Point(size.width / 2.0f, size.height / 2.0f);
}

// --- Showing ------------------------------------------------------------------

void ShipImportPanel::show() {
    // A second call while the panel is up would read the disk again and lose the player's
    // selection.
    if (shown_) {
        return;
    }
    buildDesignList();
    // Stops a slide still running from hide; otherwise two moves would pull the panel to different
    // places.
    cancelActions();
    startAction(MoveToNonLinear::create(0.75f, screenCentre()));
    if (builder_.researchPanel() != nullptr) {
        builder_.researchPanel()->hide();
    }
    if (builder_.host().closeTutorial) {
        builder_.host().closeTutorial();
    }
    shown_ = true;
}

// Leaves entries_ as they are: after an import has closed the panel, removeImportedEntry still has
// to find the emptied entry there.
void ShipImportPanel::hide() {
    if (!shown_) {
        return;
    }
    cancelActions();
    startAction(MoveToNonLinear::create(
        0.75f, Point(screenCentre().x, builder_.getContentSize().height + height / 2.0f + 60.0f)));
    shown_ = false;
}

// --- The list -------------------------------------------------------------------

void ShipImportPanel::clearEntries() {
    for (Entry& entry : entries_) {
        if (entry.button != nullptr) {
            menu_->removeWidget(entry.button);
        }
    }
    entries_.clear();
    // The designs have just been freed, so the preview must not be taken as still current.
    dropPreviewKey();
    // Both pointers aim at designs that entries_ owned; left standing, updatePreview would read
    // freed memory on the next frame.
    selected_ = nullptr;
    previewed_ = nullptr;
    for (engine::LabelBMFont* label : {partCountLabel_, ownerLabel_, titleLabel_}) {
        if (label != nullptr) {
            label->setLabelText("-");
        }
    }
}

// Replaces the list with the candidates of the model's current ship class. Loading is done here,
// one file after another, so paging and previewing need no further design files.
void ShipImportPanel::buildDesignList() {
    clearEntries();
    const std::vector<ImportCandidate> candidates = listImportCandidates(builder_.model().shipClass());
    for (const ImportCandidate& candidate : candidates) {
        engine::logMessage("LOAD SHIP DATA FROM: %s", candidate.path.c_str());
        auto design = std::make_unique<ShipDesign>();
        // A file that cannot be loaded is passed over and the rest of the list still appears.
        if (!design->loadFromFile(true, candidate.path, builder_.profile())) {
            continue;
        }
        // Counts listed entries, not candidates, so skipped files leave no gap in the tags: if the
        // second of three files fails, the third gets 2731.
        const int k = static_cast<int>(entries_.size());
        // The tag range holds 101 entries, 2730 to 2830. A button with a higher tag would not be
        // recognised as an entry by widgetEvent, so the list ends here.
        if (firstEntryTag + k > lastEntryTag) {
            engine::logMessage("IMPORT LIST IS FULL: %s NOT LISTED", candidate.path.c_str());
            break;
        }
        GuiButton* button = createIconButton(firstEntryTag + k, 250, 60, "");
        if (button == nullptr) {
            continue;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        // Hidden and far outside the panel until showPage gives the button a row.
        button->setVisible(false);
        button->setPosition(Point(-1000.0f, -1000.0f));
        const engine::Size size = button->getContentSize();
        if (engine::LabelBMFont* title = createLabel(smallFont, candidate.title, Point(0.5f, 0.5f),
                                                     Point(size.width / 2.0f, size.height / 2.0f), button, 1, 1.0f)) {
            title->setColor(green);
        }
        if (engine::LabelBMFont* time = createLabel(smallFont, candidate.fileTime, Point(0.5f, 0.0f),
                                                    Point(size.width / 2.0f, 5.0f), button, 1, 0.8f)) {
            time->setColor(InterfaceColors::cyan);
        }
        createLabel(labelFont, candidate.owner, Point(0.5f, 1.0f), Point(size.width / 2.0f, size.height - 5.0f), button,
                    1, 0.8f);
        menu_->addWidget(button);
        // The entry becomes the owner of the design. Because the design lives on the heap, its
        // address stays the same when the vector grows, so selected_ can point at it.
        entries_.push_back({button, std::move(design), candidate.owner, candidate.title, candidate.fileTime});
    }
    if (entries_.empty()) {
        // Made at the first empty list and kept; later lists only show or hide it.
        if (emptyLabel_ == nullptr) {
            emptyLabel_ = createLabel("futurism_24p.fnt", "no saved designs", Point(0.5f, 0.5f),
                                      Point(200.0f, height / 2.0f + 50.0f), this, 1, 1.0f);
        }
        if (emptyLabel_ != nullptr) {
            emptyLabel_->setVisible(true);
        }
    } else if (emptyLabel_ != nullptr) {
        emptyLabel_->setVisible(false);
    }
    showPage(0);
}

// Parks the buttons of the whole list, then lays out those of one page. The page must lie between
// 0 and pageCount_ - 1; widgetEvent checks this before it calls.
void ShipImportPanel::showPage(int page) {
    if (entries_.empty()) {
        pageCount_ = 0;
        page_ = 0;
        if (pageLabel_ != nullptr) {
            pageLabel_->setLabelText("0/0");
        }
        return;
    }
    for (Entry& entry : entries_) {
        entry.button->setDisabled(true);
        // A slide left from the previous page would otherwise carry the button back into view
        // after it has been parked.
        entry.button->cancelActions();
        entry.button->setPosition(Point(-2000.0f, -2000.0f));
        entry.button->setVisible(false);
    }
    const int first = page * entriesPerPage;
    for (int i = first; i < first + entriesPerPage; ++i) {
        // The last page may be partly filled: with 7 designs, page 1 starts at index 5 and stops
        // at index 7 after two buttons.
        if (i >= static_cast<int>(entries_.size())) {
            engine::logMessage("END OF SHIP DESIGNS REACHED!");
            break;
        }
        GuiButton* button = entries_[static_cast<std::size_t>(i)].button;
        // The buttons of the page start together in the top row and fan out downwards; the third,
        // for example, ends at 480 - 2 * 76.67, about 326.7.
        button->setPosition(Point(200.0f, height / 2.0f + 180.0f));
        button->startAction(
            MoveToNonLinear::create(0.5f, Point(200.0f, height / 2.0f + 180.0f - entryStep * static_cast<float>(i - first))));
        button->setDisabled(false);
        button->setVisible(true);
    }
    page_ = page;
    const auto count = static_cast<int>(entries_.size());
    // Division rounded up: 10 designs give 14 / 5 = 2 pages, 11 give 15 / 5 = 3.
    pageCount_ = (count + entriesPerPage - 1) / entriesPerPage;
    engine::logMessage("PAGE_COUNT_INT: %d   SHIP_DESIGNS: %d  CURRENT_PAGE: %d", pageCount_, count, page_);
    if (pageLabel_ != nullptr) {
        pageLabel_->setLabelText(std::to_string(page_ + 1) + "/" + std::to_string(pageCount_));
    }
}

// --- Events ---------------------------------------------------------------------

void ShipImportPanel::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    if (eventCode != released) {
        return;
    }
    // The tag only tells that a list button was released. The entry is found by its button, since
    // tags are not renumbered after a removal and need not match the index. An entry without a
    // design cannot be selected.
    if (widgetTag >= firstEntryTag && widgetTag <= lastEntryTag) {
        for (Entry& entry : entries_) {
            if (entry.button == sender && entry.design != nullptr) {
                selected_ = entry.design.get();
                engine::logMessage("SHIP IMPORT SET!");
                if (ownerLabel_ != nullptr) {
                    ownerLabel_->setLabelText(entry.owner);
                }
                if (titleLabel_ != nullptr) {
                    titleLabel_->setLabelText(entry.title);
                }
            }
        }
        return;
    }
    switch (widgetTag) {
    case dismissTag:
        hide();
        break;
    case nextPageTag:
        // With an empty list pageCount_ is 0, so page 0 is not below -1 and nothing happens.
        if (page_ < pageCount_ - 1) {
            showPage(page_ + 1);
        }
        break;
    case previousPageTag:
        if (page_ >= 1) {
            showPage(page_ - 1);
        }
        break;
    case importTag:
        importSelected();
        break;
    default:
        break;
    }
}

void ShipImportPanel::importSelected() {
    if (selected_ == nullptr) {
        engine::logMessage("NO SHIP SELECTED FOR IMPORT");
        return;
    }
    engine::logMessage("IMPORT SELECTED SHIP");
    // Moving the design out leaves a null pointer in the entry, the mark removeImportedEntry looks
    // for. The button and texts stay until then.
    for (Entry& entry : entries_) {
        if (entry.design.get() == selected_) {
            builder_.files().setPendingImport(std::move(entry.design));
        }
    }
    // The design now belongs to the designer's files, which decide how long it lives, so the panel
    // must not keep pointing at it.
    selected_ = nullptr;
    previewed_ = nullptr;
    dropPreviewKey();
    hide();
}

// Finds imported entries by their null design. The index moves on only past entries that stay,
// because an erase brings the next one to the same place.
void ShipImportPanel::removeImportedEntry() {
    for (std::size_t i = 0; i < entries_.size();) {
        if (entries_[i].design != nullptr) {
            ++i;
            continue;
        }
        menu_->removeWidget(entries_[i].button);
        dropPreviewKey();
        engine::logMessage("REMOVED DESIGN AT INDEX: %d", static_cast<int>(i));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- Preview --------------------------------------------------------------------

ShipImportPanel::Entry* ShipImportPanel::hoveredEntry() {
    // The mouse position is taken from the designer's space to world space and then into each
    // button's own space, so sliding and scaled buttons are hit where they appear.
    const Point world = builder_.toWorldSpace(builder_.mousePosition);
    for (Entry& entry : entries_) {
        // Buttons of other pages are invisible, and an imported entry has no design left to
        // preview.
        if (entry.design == nullptr || !entry.button->isVisible()) {
            continue;
        }
        const Point local = entry.button->toNodeSpace(world);
        const engine::Size size = entry.button->getContentSize();
        if (local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height) {
            return &entry;
        }
    }
    return nullptr;
}

bool ShipImportPanel::PreviewKey::operator==(const PreviewKey& other) const {
    // The start point of the connector is part of the key, so while a hovered button slides to its
    // row the preview is rebuilt to follow it.
    return design == other.design && from == other.from && profile == other.profile && catalogue == other.catalogue &&
           fill == other.fill && rim == other.rim && partLimit == other.partLimit;
}

ShipImportPanel::PreviewKey ShipImportPanel::previewKeyFor(const ShipDesign* design, Point from) const {
    PreviewKey key;
    key.design = design;
    key.from = from;
    // Without a profile these fields keep their defaults, and design and start point alone decide
    // whether to redraw.
    if (const PlayerProfile* profile = builder_.profile()) {
        key.profile = profile;
        key.catalogue = profile->techTree;
        key.fill = profile->colorScheme.colors[1];
        key.rim = profile->colorScheme.colors[0];
        key.partLimit =
            builder_.model().shipClass() == 2 ? profile->partCountLimitFrigate : profile->partCountLimitMother;
    }
    return key;
}

void ShipImportPanel::updatePreview() {
    if (hullNode_ == nullptr || lineNode_ == nullptr || iconLayer_ == nullptr) {
        return;
    }
    Entry* hovered = hoveredEntry();
    // Hovering wins over the selection; when the mouse leaves the list, the selected design comes
    // back.
    const ShipDesign* design = hovered != nullptr ? hovered->design.get() : selected_;
    previewed_ = design;
    Point from;
    if (hovered != nullptr) {
        // Starts 30 to the right of the button's edge: for a button 250 wide at x 200 that is 355.
        from = hovered->button->getPosition() + Point(hovered->button->getContentSize().width / 2.0f + 30.0f, 0.0f);
    } else if (design != nullptr && selectedLabel_ != nullptr) {
        from = selectedLabel_->getPosition() - Point(selectedLabel_->getContentSize().width / 2.0f + 30.0f, 0.0f);
    }
    const PreviewKey key = previewKeyFor(design, from);
    // previewBuilt_ is false at first and after dropPreviewKey, which forces a rebuild even if the
    // old key happens to match.
    if (importPreviewKept && previewBuilt_ && key == previewKey_) {
        return;
    }
    previewKey_ = key;
    previewBuilt_ = true;
    // Clearing comes before the test for a design, so losing both hover and selection empties the
    // preview. The key is stored then too, and the clearing is not repeated every frame.
    hullNode_->clearShapes();
    lineNode_->clearShapes();
    iconLayer_->removeAllChildNodes(true);
    if (design != nullptr) {
        drawPreview(*design, from);
    }
}

void ShipImportPanel::drawPreview(const ShipDesign& design, Point from) {
    const Point centre(width - 200.0f, height - 230.0f);
    const engine::RgbaColorF cyan = floatColor(InterfaceColors::cyan);
    // The connector: from the entry, a 45-degree bend of at most 9, to the box.
    const Point to = centre - Point(165.0f, 0.0f);
    // Worked example: from (355, 480) to (435, 370) the difference -110 is held to -9. The line
    // runs level to (417, 480), bends to the knee at (426, 471) and then goes straight to the box.
    const float bend = std::clamp(to.y - from.y, -9.0f, 9.0f);
    const Point knee(to.x - std::fabs(bend), from.y + bend);
    lineNode_->appendSegment(from, Point(knee.x - std::fabs(bend), from.y), 0.75f, cyan);
    lineNode_->appendSegment(Point(knee.x - std::fabs(bend), from.y), knee, 0.75f, cyan);
    lineNode_->appendSegment(knee, to, 0.75f, cyan);
    lineNode_->appendDot(from, 5.0f, cyan);
    lineNode_->appendDot(to, 5.0f, cyan);

    // Fewer than three points enclose no area to fill or centre, so only the connector is drawn.
    if (design.outline.size() < 3) {
        return;
    }
    // Starting at 1 keeps the division below from meeting zero. Coordinates count from the grid's
    // origin: a largest coordinate of 500 gives a scale of 0.5.
    float largest = 1.0f;
    for (const Point& p : design.outline) {
        largest = std::max({largest, p.x, p.y});
    }
    const float scale = previewSize / largest;
    const Point hullCentre = polygonCentroid(design.outline.data(), static_cast<int>(design.outline.size()));
    std::vector<Point> hull;
    hull.reserve(design.outline.size());
    for (const Point& p : design.outline) {
        // Puts the hull's centroid on the centre of the box: with centroid (250, 200) and scale
        // 0.5, the point (500, 200) lands at (725, 370).
        hull.push_back((p - hullCentre) * scale + centre);
    }
    float top = -std::numeric_limits<float>::max();
    for (const Point& p : hull) {
        top = std::max(top, p.y);
    }
    // The ceiling is y 510, 10 below the top edge of the box.
    const float ceiling = centre.y + 150.0f - 10.0f;
    // Moves down by twice the overshoot: a top at 520 is 10 too high, shifts by -20 and ends at
    // 500. A hull below the ceiling is not moved.
    const Point shift(0.0f, top > ceiling ? -2.0f * (top - ceiling) : 0.0f);
    for (Point& p : hull) {
        p = p + shift;
    }
    const PlayerProfile* profile = builder_.profile();
    const engine::RgbColor fillColour = profile != nullptr ? profile->colorScheme.colors[1] : InterfaceColors::cyan;
    const engine::RgbColor rimColour = profile != nullptr ? profile->colorScheme.colors[0] : InterfaceColors::cyan;
    // Filled triangle by triangle, so a concave outline is covered too. The border has no width,
    // which keeps the inner edges from showing.
    for (const Triangle& triangle : triangulatePolygon(hull)) {
        hullNode_->appendPolygon(triangle.data(), 3, floatColor(fillColour), 0.0f, floatColor(fillColour, 0.0f));
    }
    hullNode_->appendPolyline(hull.data(), static_cast<uint32_t>(hull.size()), 2.0f, floatColor(rimColour), true);

    // Parts: the icon of the first listed catalogue part of the same kind and size.
    const TechTree* catalogue = profile != nullptr ? profile->techTree : nullptr;
    // The icons need the same downward shift as the hull, or they would slip off it.
    const Point placedCentre = centre + shift;
    for (const std::unique_ptr<ShipDesignPart>& part : design.parts) {
        if (catalogue == nullptr) {
            break;
        }
        const std::vector<PartSpec*> kin = catalogue->partsOfKindAndSize(part->unitType, part->sizeCode);
        // Part numbers of 1 and below are passed over: among kin numbered 1, 14 and 15, the icon
        // of 14 is drawn.
        const auto first = std::find_if(kin.begin(), kin.end(), [](const PartSpec* spec) { return spec->part_num > 1; });
        if (first == kin.end()) {
            continue;
        }
        const std::string file =
            partIconPath(profile->name, "SHIP_PART_" + std::to_string((*first)->part_num), false);
        engine::Sprite* icon = engine::Sprite::createFromFile(file);
        if (icon == nullptr) {
            continue;
        }
        // A part 100 wide at scale 0.5 should cover 50, so an image 200 wide is scaled by 0.25. An
        // image without width keeps its own scale, which avoids a division by zero.
        const float footprint = partSizeToPixels(part->sizeCode).width * scale;
        if (icon->getContentSize().width > 0.0f) {
            icon->setScale(footprint / icon->getContentSize().width);
        }
        // Part positions lie 50 further along both axes than the outline's coordinates: a part at
        // (300, 250) belongs to the outline point (250, 200).
        icon->setPosition((part->position - hullCentre - Point(50.0f, 50.0f)) * scale + placedCentre);
        icon->setRotation(part->rotation);
        iconLayer_->addChild(icon);
    }
    if (partCountLabel_ != nullptr) {
        const auto count = static_cast<int32_t>(design.parts.size());
        partCountLabel_->setLabelText(std::to_string(count));
        // Without a profile the limit stays 0, so a design with parts shows red. Reaching the
        // limit exactly still counts as allowed: 12 of 12 is green, 13 is red.
        int32_t limit = 0;
        if (profile != nullptr) {
            limit = builder_.model().shipClass() == 2 ? profile->partCountLimitFrigate : profile->partCountLimitMother;
        }
        partCountLabel_->setColor(limit >= count ? green : red);
    }
}

}  // namespace game
