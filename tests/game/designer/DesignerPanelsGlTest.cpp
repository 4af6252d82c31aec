// The designer's panels on its window at 1920 x 1080: the parts palette's
// layout, pages and class, the part buttons' icons and drag, the part
// information rows, the part rotator, the hover text, the specs counters
// and switches, their speed with a large catalogue, and a screenshot of the
// window with a generated catalogue (designer_panels.png) beside a sheet of
// the panels' symbols at the size they are shown (designer_panel_symbols.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "DesignerWindowGlFixture.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartGenerators.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerControls.h"
#include "game/designer/DesignerGlow.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/GuiBuilderPartButton.h"
#include "game/designer/PartRotator.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipBuilderHoverNode.h"
#include "game/designer/ShipPartInfoPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartSpriteRenderer.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/LabelCounter.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignFixture.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using namespace game;
namespace fs = std::filesystem;

// The slot of the C key in the information panel's keyPressTimes. The compare test writes a time
// above 0 there for a held key and 0 for a released one.
constexpr int compareKey = 67;

// Adds catalogue, icon and pointer helpers to the window fixture. The tests fill the catalogue and
// write the pictures before open(), because the palette makes its buttons from the catalogue as it
// then stands. A part added later needs the host's addPartButton.
class DesignerPanelsGlTest : public designer_gl::DesignerWindowGlTest {
protected:
    TechTree& catalogue() { return *profile().techTree; }
    // Enters a part and hands back its spec in the catalogue, so a test can set further fields
    // such as power_draw or unlock_state on the same object. The arc and range stay 0 for kinds
    // that have no field of fire.
    PartSpec& addPart(int32_t number, int32_t unitType, const char* size, float score, float fov = 0.0f,
                      float range = 0.0f) {
        design_fixture::addCatalogueEntry(catalogue(), number, unitType, size, score, fov, range);
        return *catalogue().partSpec(number);
    }
    // Both icons of a part, plain squares of a colour.
    void writeIcons(int32_t number) {
        // The small icon is 64 pixels a side and the large one 128. The folder is made first
        // because writeSquare only writes the file.
        for (const bool small : {true, false}) {
            const std::string path = partIconPath("Ada", "SHIP_PART_" + std::to_string(number), small);
            fs::create_directories(fs::path(path).parent_path());
            writeSquare(path, small ? 64 : 128);
        }
    }
    // Writes side x side pixels of four bytes, each byte 200, so 64 a side takes 16384 bytes. The
    // function returns void because the ASSERT macros need that, and a failed one leaves only this
    // function, not the test that called it.
    static void writeSquare(const std::string& path, int side) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(side * side * 4), 200);
        auto* image = new engine::Image();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<uint32_t>(side), static_cast<uint32_t>(side)));
        ASSERT_TRUE(image->savePng(path));
        image->release();
    }
    // The window may have no message label yet, and that reads as empty text instead of a null
    // access.
    std::string infoText() const {
        return builder_->infoLabel != nullptr ? builder_->infoLabel->getLabelText() : std::string();
    }
    // Reads the label the player sees, not the part's spec, so a test has to let the panel refresh
    // its rows before it asks.
    std::string text(ShipPartInfoPanel::Row row) const {
        return panels_->partInfo()->label(row)->getLabelText();
    }
    // The player presses a palette button and keeps it held.
    void hold(GuiWidget* button) {
        // The wait comes before the position is read: a button still on its way to its place would
        // be missed by the press. The frames after the move let the window take in the pointer
        // before the button goes down. The press lasts until the test calls releaseLeft.
        settle(0.6f);
        const engine::Size size = button->getContentSize();
        moveMouse(button->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f)));
        advance(2.0f * frame);
        pressLeft();
        advance(2.0f * frame);
    }
    // Returns the first match in the model's own order, or null when no such part is placed, so
    // callers check before use.
    ShipDesignPart* firstPlaced(int32_t partId) {
        for (ShipDesignPart* part : builder_->model().parts()) {
            if (part->partId == partId) {
                return part;
            }
        }
        return nullptr;
    }

};

// The shown buttons of a unit type by row (top first), each row left to right.
std::vector<std::vector<GuiBuilderPartButton*>> shownRows(const ShipPartsPanel& palette, int32_t unitType) {
    // The key is the exact height, so buttons share a row only when their y values are equal.
    // Since y grows upwards, the descending order puts the top row first.
    std::map<float, std::vector<GuiBuilderPartButton*>, std::greater<>> rows;
    for (GuiBuilderPartButton* button : palette.buttons()) {
        // Being visible is not enough to count as shown: a button at x 0 or further left is left
        // out too.
        if (button->unitType() == unitType && button->isVisible() && button->getPositionX() > 0.0f) {
            rows[button->getPositionY()].push_back(button);
        }
    }
    std::vector<std::vector<GuiBuilderPartButton*>> ordered;
    for (auto& [y, row] : rows) {
        // Buttons come in the palette's list order, which need not follow their places, so each
        // row is sorted by x before it is compared.
        std::sort(row.begin(), row.end(),
                  [](const auto* a, const auto* b) { return a->getPositionX() < b->getPositionX(); });
        ordered.push_back(row);
    }
    return ordered;
}

// Follows one palette through its states in order: the first layout, the second page, a class
// change, an empty category, a reveal and a late part. Later steps build on the page and category
// that earlier ones left, so they cannot be reordered freely.
TEST_F(DesignerPanelsGlTest, PaletteLaysOutACategoryInPagesOfEighteenByFootprintThenScore) {
    // Twenty guns in an order the layout must not keep: two 6 x 6, nine 2 x 2
    // and nine single squares, scores rising with the number; one large engine.
    int32_t number = 100;
    for (int i = 0; i < 2; ++i) {
        // Parts 100 and 101 score 50 and 51. They are entered first but have the largest
        // footprint, so the layout must put them last.
        addPart(number++, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_SIX_BY_SIX", 50.0f + static_cast<float>(i));
    }
    for (const char* size : {"PART_SIZE_TWO_BY_TWO", "PART_SIZE_ONE_SQUARE"}) {
        for (int i = 0; i < 9; ++i) {
            // Scores run from 0 to 80 within each size, for parts 102 to 110 and again for 111 to
            // 119. The two sizes therefore have the same scores, and only the footprint can
            // separate them.
            addPart(number++, UNIT_SHIP_PART_TURRET_BASIC, size, 10.0f * static_cast<float>(i));
        }
    }
    addPart(200, UNIT_SHIP_PART_ENGINE, "PART_SIZE_THREE_BY_SIX", 5.0f);
    // This engine scores higher than part 200 but is hidden, so the choice of the first part to
    // show must pass over it.
    addPart(201, UNIT_SHIP_PART_ENGINE, "PART_SIZE_THREE_BY_SIX", 6.0f).unlock_state = PartHidden;
    addPart(202, UNIT_SHIP_PART_ENGINE, "PART_SIZE_THREE_BY_SIX", 7.0f).unlock_state = PartReserved;
    open();
    ShipPartsPanel& palette = *panels_->palette();
    // Hidden parts get a button (shown once researched), reserved ones none.
    EXPECT_NE(palette.buttonFor(201), nullptr);
    EXPECT_EQ(palette.buttonFor(202), nullptr);
    const std::size_t made = palette.buttons().size();
    // Twenty guns and three engines make 23 parts, less the reserved one.
    EXPECT_EQ(made, 22u);
    // A rebuild with nothing new in the catalogue must not give a part a second button.
    palette.rebuildPartList();
    EXPECT_EQ(palette.buttons().size(), made);
    EXPECT_EQ(palette.currentCategory(), 175);
    EXPECT_EQ(panels_->partInfo()->shownPart(), 200) << "the first usable large engine";

    palette.showCategory(178);
    settle(0.6f);
    // With 18 buttons to a page, 20 guns need a full page and one with the 2 left over.
    EXPECT_EQ(palette.pageCount(), 2);
    std::vector<std::vector<GuiBuilderPartButton*>> rows = shownRows(palette, UNIT_SHIP_PART_TURRET_BASIC);
    ASSERT_EQ(rows.size(), 6u);
    // The expected footprint of each row of three: nine single squares fill rows 0 to 2 and nine 2
    // x 2 parts rows 3 to 5.
    const int32_t codes[] = {PART_SIZE_ONE_SQUARE, PART_SIZE_ONE_SQUARE, PART_SIZE_ONE_SQUARE, PART_SIZE_TWO_BY_TWO,
                             PART_SIZE_TWO_BY_TWO, PART_SIZE_TWO_BY_TWO};
    // Starts above the scores used here, so the first button passes the strict comparison.
    float lastScore = 1e9f;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 3u) << "row " << r;
        // Row 3 begins the next footprint, where the scores start again at 80 after falling to 0.
        // Without this reset its first button would fail against the last single square.
        if (r == 3) {
            lastScore = 1e9f;
        }
        for (GuiBuilderPartButton* button : rows[r]) {
            EXPECT_EQ(button->sizeCode(), codes[r]) << "row " << r;
            EXPECT_LT(button->spec()->part_score, lastScore) << "higher scores first";
            lastScore = button->spec()->part_score;
            EXPECT_FALSE(button->isDisabled());
        }
    }
    // Page 2 holds the two 6 x 6 guns, reached by the arrow.
    ASSERT_NE(palette.nextPageButton(), nullptr);
    EXPECT_TRUE(palette.nextPageButton()->isVisible());
    // The arrow's event is handed to the palette directly, so this checks the page turn itself and
    // not the mouse handling.
    palette.widgetEvent(ShipPartsPanel::nextPageTag, 1003, palette.nextPageButton());
    settle(0.6f);
    rows = shownRows(palette, UNIT_SHIP_PART_TURRET_BASIC);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2u);
    // Part 101 scores 51 against 50 for part 100, so it comes first within the footprint.
    EXPECT_EQ(rows[0][0]->partId(), 101);
    EXPECT_EQ(palette.pageLabel()->getLabelText(), "2/2");

    // A destroyer may not carry them: placed, but disabled; back on the mothership they work.
    ASSERT_TRUE(builder_->setShipClass(2, false));
    settle(0.6f);
    rows = shownRows(palette, UNIT_SHIP_PART_TURRET_BASIC);
    // Still one row: the class change leaves page 2 open, where page 1 would give six rows.
    ASSERT_EQ(rows.size(), 1u);
    for (GuiBuilderPartButton* button : rows[0]) {
        EXPECT_TRUE(button->isDisabled());
    }
    ASSERT_TRUE(builder_->setShipClass(0, false));
    // Read with no wait, so the buttons must be enabled again within the class change itself.
    EXPECT_FALSE(palette.buttonFor(101)->isDisabled());

    // An empty category says so.
    palette.showCategory(181);
    // An empty category has 0 pages, not one blank page. Its label is shown and hidden by opacity,
    // so that is what the checks read.
    EXPECT_EQ(palette.pageCount(), 0);
    EXPECT_EQ(palette.emptyLabel()->getOpacity(), 255);
    EXPECT_EQ(palette.emptyLabel()->getLabelText(), "no parts of this size");

    // A research reveal of a large gun opens its page and shows it.
    ShipBuilderHost& host = builder_->host();
    // The size filter and the category are set before the part is named, so that the part's button
    // has a place on a page when showPartInfo looks for it.
    host.setPaletteSizeFilter(184);
    host.showPaletteCategory(178);
    host.showPartInfo(100);
    EXPECT_EQ(palette.emptyLabel()->getOpacity(), 0);
    EXPECT_EQ(host.paletteCategory(), 178);
    EXPECT_EQ(palette.currentPage(), 2);
    EXPECT_EQ(panels_->partInfo()->shownPart(), 100);

    // A new part's button waits hidden for the next category change.
    addPart(300, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 500.0f);
    host.addPartButton(300);
    ASSERT_NE(palette.buttonFor(300), nullptr);
    EXPECT_FALSE(palette.buttonFor(300)->isVisible());
    // The category is asked for again although it is already the current one: this call is what
    // brings the waiting button into the layout. Page 1 is then named because the reveal left page
    // 2 open.
    palette.showCategory(178);
    palette.showPage(1);
    settle(0.6f);
    rows = shownRows(palette, UNIT_SHIP_PART_TURRET_BASIC);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0]->partId(), 300);
}

TEST_F(DesignerPanelsGlTest, PartButtonsCarryTheirIconsLayersAndDragIcon) {
    addPart(12, UNIT_SHIP_PART_ENGINE, "PART_SIZE_TWO_BY_FOUR", 5.0f);
    writeIcons(12);
    // A reactor with its five layer pictures, and a gun whose pictures are missing.
    PartSpec& reactor = addPart(13, UNIT_SHIP_PART_REACTOR, "PART_SIZE_TWO_BY_TWO", 5.0f);
    for (int slot = 0; slot < 5; ++slot) {
        // The spec's path has doubled slashes while the file is written with single ones. The
        // layers must be found all the same, as the checks on layers 1 and 2 show.
        reactor.part_sprite[static_cast<std::size_t>(slot)] = "PLAYERS//Ada//reactor_" + std::to_string(slot) + ".png";
        writeSquare(folder_.file("PLAYERS/Ada/reactor_" + std::to_string(slot) + ".png"), 64);
    }
    PartSpec& gun = addPart(14, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO", 5.0f);
    // The named files are not written by this test, so they stand for pictures lost from disk, and
    // "-" names no file at all. The button must still be made, with each of its five layers null.
    gun.part_sprite = {"PLAYERS//Ada//gone_0.png", "PLAYERS//Ada//gone_1.png", "", "-", "PLAYERS//Ada//gone_4.png"};
    open();
    ShipPartsPanel& palette = *panels_->palette();

    GuiBuilderPartButton* engine = palette.buttonFor(12);
    ASSERT_NE(engine, nullptr);
    // The tag is 5000 plus the part's number.
    EXPECT_EQ(engine->getTag(), 5012);
    const std::string smallIcon = partIconPath("Ada", "SHIP_PART_12", true);
    EXPECT_NE(smallIcon.find("PLAYERS/Ada/PART_ICONS/SHIP_PART_12_small.png"), std::string::npos) << smallIcon;
    EXPECT_NE(partIconPath("Ada", "SHIP_PART_12", false).find("PART_ICONS/SHIP_PART_12.png"), std::string::npos);
    ASSERT_NE(engine->largeIcon(), nullptr);
    ASSERT_NE(engine->mirrorIcon(), nullptr);
    // The drag icons exist from the start and are only made transparent, so picking a part up
    // changes their opacity and creates nothing.
    EXPECT_EQ(engine->largeIcon()->getOpacity(), 0);

    // Held at zoom 0.5: the large icon hangs 32 below the pointer, and its
    // mirror image across the axis in mirror mode.
    DesignModel& model = builder_->model();
    // Mirror mode is set before the press, because the second drag icon is expected only in that
    // mode.
    model.setMirrorMode(true);
    hold(engine);
    ASSERT_TRUE(engine->isHeld());
    // The zoom changes while the part is held, so the icon's scale has to follow the view on later
    // frames and not keep the value from the press.
    model.view().zoom = 0.5f;
    moveMouse(Point(700.0f, 500.0f));
    advance(2.0f * frame);
    // The expected places are measured from the window's own pointer, not from the numbers given
    // to moveMouse, so they hold however one is turned into the other.
    const Point pointer = builder_->mousePosition;
    EXPECT_EQ(engine->largeIcon()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(engine->largeIcon()->getPositionX(), pointer.x);
    EXPECT_FLOAT_EQ(engine->largeIcon()->getPositionY(), pointer.y - 32.0f);
    EXPECT_FLOAT_EQ(engine->largeIcon()->getScale(), 0.5f);
    EXPECT_EQ(engine->mirrorIcon()->getOpacity(), 255);
    // Reflection across the axis: with the axis at x 960, a pointer at 700 would put the mirror
    // icon at 2 x 960 - 700 = 1220.
    EXPECT_FLOAT_EQ(engine->mirrorIcon()->getPositionX(), 2.0f * model.view().axisScreenX() - pointer.x);
    ASSERT_NE(builder_->host().heldPalettePart(), nullptr);
    // The host reports the held part to the rest of the designer; it is there only between press
    // and release, and null again below.
    EXPECT_EQ(builder_->host().heldPalettePart()->partId, 12);
    releaseLeft();
    advance(2.0f * frame);
    EXPECT_EQ(engine->largeIcon()->getOpacity(), 0);
    EXPECT_EQ(engine->mirrorIcon()->getOpacity(), 0);
    EXPECT_EQ(builder_->host().heldPalettePart(), nullptr);

    // The reactor's inner layers turn 90 degrees a second, opposite ways.
    GuiBuilderPartButton* spinning = palette.buttonFor(13);
    ASSERT_NE(spinning, nullptr);
    ASSERT_NE(spinning->layer(1), nullptr);
    ASSERT_NE(spinning->layer(2), nullptr);
    // The layers may have turned since the window opened, so the angles are read first and only
    // the change is checked: 90 degrees a second for 0.5 seconds is 45 either way.
    const float one = spinning->layer(1)->getRotation();
    const float two = spinning->layer(2)->getRotation();
    spinning->update(0.5f);
    EXPECT_FLOAT_EQ(spinning->layer(1)->getRotation(), one - 45.0f);
    EXPECT_FLOAT_EQ(spinning->layer(2)->getRotation(), two + 45.0f);

    // Missing pictures leave their layers out, never a null sprite drawn;
    // a part the catalogue lacks gets no button.
    GuiBuilderPartButton* bare = palette.buttonFor(14);
    ASSERT_NE(bare, nullptr);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(bare->layer(slot), nullptr) << slot;
    }
    // A part left at its default values matches no palette button, and the host answers with null
    // instead of failing.
    EXPECT_EQ(builder_->host().placedPartNode(ShipDesignPart()), nullptr);
    EXPECT_EQ(GuiBuilderPartButton::create(999, nullptr), nullptr);
    // Runs the window for two frames with the layerless button in it, so updating and drawing must
    // cope with null layers.
    advance(2.0f / 60.0f);
}

TEST_F(DesignerPanelsGlTest, PartInformationRowsAndCompareMode) {
    // Each part here is set up for a different rule of the rows: an arc title for a shield, damage
    // a second for a laser, damage a shot for a gun, power for a reactor and thrust for an engine.
    PartSpec& shield = addPart(20, UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_FOUR_BY_FOUR", 5.0f, 120.0f, 300.0f);
    shield.power_draw = 12.0f;
    PartSpec& laser = addPart(21, UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_TWO_BY_TWO", 5.0f, 40.0f, 2000.0f);
    laser.projectile_damage = 8.0f;
    PartSpec& gun = addPart(22, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO", 5.0f, 40.0f, 2000.0f);
    gun.projectile_damage = 30.0f;
    PartSpec& reactor = addPart(23, UNIT_SHIP_PART_REACTOR, "PART_SIZE_TWO_BY_TWO", 5.0f);
    reactor.power_draw = 10.0f;
    reactor.power_production = 40.0f;
    // The thrust is set straight on the returned spec, since the engine is not needed by name
    // later.
    addPart(24, UNIT_SHIP_PART_ENGINE, "PART_SIZE_ONE_BY_TWO", 5.0f).engine_thrust = 60.0f;
    for (int32_t number = 20; number <= 24; ++number) {
        writeIcons(number);
    }
    open();
    ShipPartInfoPanel& info = *panels_->partInfo();

    info.showPart(20);
    // Called by hand after each showPart, so the texts can be read at once without waiting for the
    // panel's own timed refresh.
    info.refreshValues();
    EXPECT_EQ(text(ShipPartInfoPanel::FovTitle), "arc");
    EXPECT_EQ(text(ShipPartInfoPanel::FovValue), "120");
    EXPECT_EQ(text(ShipPartInfoPanel::DamageTitle), "strength");
    // A draw is shown as a negative number, so a power_draw of 12 reads -12.
    EXPECT_EQ(text(ShipPartInfoPanel::PowerValue), "-12");
    EXPECT_EQ(text(ShipPartInfoPanel::SizeClass), "large");
    // The mass depends on other figures, so only the tail from " - " on is compared. Were the
    // separator missing, substr would throw and the test would fail.
    EXPECT_EQ(text(ShipPartInfoPanel::MassValue).substr(text(ShipPartInfoPanel::MassValue).find(" - ")), " - 4x4");
    info.showPart(21);
    info.refreshValues();
    EXPECT_EQ(text(ShipPartInfoPanel::DamageTitle), "damage/s");
    EXPECT_EQ(text(ShipPartInfoPanel::FovTitle), "fov");
    info.showPart(22);
    info.refreshValues();
    EXPECT_EQ(text(ShipPartInfoPanel::DamageTitle), "damage");
    EXPECT_EQ(text(ShipPartInfoPanel::DamageValue), "30");
    // Production wins over draw; a reactor of code 5 has no size class.
    info.showPart(23);
    info.refreshValues();
    // Production is shown alone and not as a net figure: with 40 produced and 10 drawn, the row
    // reads 40 and not 30.
    EXPECT_EQ(text(ShipPartInfoPanel::PowerValue), "40");
    EXPECT_EQ(text(ShipPartInfoPanel::SizeClass), "-");
    info.showPart(24);
    info.refreshValues();
    EXPECT_EQ(text(ShipPartInfoPanel::SizeClass), "-");
    EXPECT_EQ(text(ShipPartInfoPanel::ThrustTitle), "thrust");
    EXPECT_TRUE(info.label(ShipPartInfoPanel::ThrustTitle)->isVisible());

    // A negative id, the part shown and a part the catalogue lacks change nothing shown.
    info.showPart(-1);
    info.showPart(24);
    EXPECT_EQ(info.shownPart(), 24);
    EXPECT_EQ(text(ShipPartInfoPanel::IdValue), "24");

    // C held: the next part joins the first one's icon; released: one icon again.
    ASSERT_NE(info.mainIcon(), nullptr);
    // The press time is written into the panel directly, without a key event. updateCompareMode
    // then reads it and switches the mode, so the two lines belong together in this order.
    info.keyPressTimes[compareKey] = 0.5f;
    info.updateCompareMode();
    EXPECT_TRUE(info.comparing());
    info.showPart(22);
    // While comparing, showPart fills the second place and leaves the shown part alone.
    EXPECT_EQ(info.shownPart(), 24);
    EXPECT_EQ(info.comparedPart(), 22);
    ASSERT_NE(info.comparedIcon(), nullptr);
    // Both icons now share the space of one, so the main icon shrinks to three quarters.
    EXPECT_FLOAT_EQ(info.mainIcon()->getScale(), 0.75f);
    EXPECT_EQ(text(ShipPartInfoPanel::IdValue), "24") << "the rows keep the first part";
    info.keyPressTimes[compareKey] = 0.0f;
    info.updateCompareMode();
    EXPECT_FALSE(info.comparing());
    EXPECT_EQ(info.comparedPart(), -1);
    // The compared icon is kept after the mode ends and only made transparent, which is why it can
    // still be read here. The compared part's number goes back to -1.
    EXPECT_EQ(info.comparedIcon()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(info.mainIcon()->getScale(), 1.0f);
    // The main icon had to make room for the other one, so its return to the middle of the panel
    // is checked along with its size.
    EXPECT_FLOAT_EQ(info.mainIcon()->getPositionX(), ShipPartInfoPanel::width / 2.0f);
}

// The rows keep clear of each other and of the price box: with no part shown
// (only what every part has), with a plain part and with a turret's compact
// rows.
TEST_F(DesignerPanelsGlTest, PartInformationRowsKeepOffThePriceBox) {
    PartSpec& laser = addPart(21, UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_TWO_BY_TWO", 5.0f, 40.0f, 2000.0f);
    laser.projectile_damage = 8.0f;
    addPart(24, UNIT_SHIP_PART_ENGINE, "PART_SIZE_ONE_BY_TWO", 5.0f).engine_thrust = 60.0f;
    // The panel is made on its own, without opening the designer window, so the first round sees
    // it before it has been given a part.
    ShipPartInfoPanel* info = ShipPartInfoPanel::create();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->priceBox(), nullptr);
    root_->addChild(info);
    // The -1 must come first: a negative number leaves the shown part as it is, so after 24 or 21
    // it would no longer give the empty panel.
    for (const int32_t part : {-1, 24, 21}) {
        info->showPart(part);
        info->refreshValues();
        const engine::Rect box = worldBox(info->priceBox());
        const engine::Rect price = worldBox(info->label(ShipPartInfoPanel::Price));
        std::vector<LabelBox> rows;
        for (const LabelBox& label : visibleLabels(info)) {
            // The price label belongs inside the price box and would fail both checks, so it is
            // picked out by its place and skipped.
            if (label.box == price) {
                continue;
            }
            rows.push_back(label);
            // The letters keep a few units inside the label's line box.
            const engine::Rect letters(label.box.getMinX() + 3.0f, label.box.getMinY() + 3.0f,
                                       label.box.size.width - 6.0f, label.box.size.height - 6.0f);
            // The label's box is taken in by 3 units on each side, hence 6 less in width and
            // height, so two line boxes that merely touch do not count as text over the price.
            EXPECT_FALSE(letters.intersectsRect(box)) << "\"" << label.text << "\" over the price box, part " << part;
        }
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the problems found.
        EXPECT_EQ(layoutProblems(rows, worldBox(info)), std::vector<std::string>{}) << "part " << part;
        if (part < 0) {
            drawFrame();
            saveScreenshot("part_info_empty");
        }
    }
    info->removeFromParent();
}

// The panel refreshes its rows many times a second, and an armour part's
// first title turns from "power gen." to "strength" on each refresh: the
// title must stay centred over its value, inside the panel (it crept right
// half a pixel a refresh, past the panel's edge within seconds).
TEST_F(DesignerPanelsGlTest, AnArmourPartsStrengthTitleStaysCentredWhileThePanelRefreshes) {
    PartSpec& armour = addPart(25, UNIT_SHIP_PART_DAMAGE_ABSORBER, "PART_SIZE_TWO_BY_TWO", 5.0f);
    // An armour part's strength stands in the row that other parts use for power, so the checks
    // below read it from PowerTitle and PowerValue.
    armour.absorber_strenght = 450.0f;
    writeIcons(25);
    open();
    ShipPartInfoPanel& info = *panels_->partInfo();
    info.showPart(25);
    // A long run makes a small error plain: a drift of half a pixel a round would come to 300
    // pixels after 600, against the 0.5 allowed below.
    for (int refresh = 0; refresh < 600; ++refresh) {
        info.updateCompareMode();
    }
    engine::LabelBMFont* title = info.label(ShipPartInfoPanel::PowerTitle);
    EXPECT_EQ(title->getLabelText(), "strength");
    EXPECT_EQ(text(ShipPartInfoPanel::PowerValue), "450");
    const float centre = ShipPartInfoPanel::width / 2.0f;
    EXPECT_NEAR(title->getPositionX(), centre, 0.5f);
    EXPECT_NEAR(info.label(ShipPartInfoPanel::PowerValue)->getPositionX(), centre, 0.5f);
    // The title's position is its centre, so its edges lie half its width to either side, and both
    // must stay within the panel.
    const float halfWidth = title->getContentSize().width / 2.0f;
    EXPECT_GT(title->getPositionX() - halfWidth, 0.0f);
    EXPECT_LT(title->getPositionX() + halfWidth, ShipPartInfoPanel::width);
    drawFrame();
    saveScreenshot("ship_part_info_armour_after_refreshes");
}

// The turn is driven by setting the window's pointer and updating the rotator by hand, with no
// full frame between, so each angle follows from the pointer's place alone.
TEST_F(DesignerPanelsGlTest, RotatorTurnsGunsAndTheirMirrorPartners) {
    design_fixture::addScenarioParts(catalogue());
    addPart(60, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 5.0f, 360.0f, 900.0f);
    addPart(61, UNIT_SHIP_PART_TURRET_MISSILE, "PART_SIZE_TWO_BY_TWO", 5.0f, 70.0f, 900.0f);
    open();
    DesignModel& model = builder_->model();
    menuClock = 29.5f;
    ASSERT_GT(design_fixture::buildSampleMothership(model, catalogue()), 40);
    advance(1.0f / 60.0f);
    PartRotator& rotator = *panels_->rotator();
    ShipDesignPart* gun = firstPlaced(design_fixture::scenarioLargeTurret);
    ASSERT_NE(gun, nullptr);
    const DesignerView& view = model.view();

    // The pointer above the gun, then a quarter turn clockwise to its right.
    const float start = gun->rotation;
    // The pointer has to be in place before beginRotation, because the turn is measured from where
    // the pointer stood then.
    builder_->mousePosition = view.toScreen(gun->position + Point(0.0f, 300.0f));
    builder_->host().beginRotation(*gun);
    ASSERT_TRUE(builder_->host().rotating());
    builder_->mousePosition = view.toScreen(gun->position + Point(300.0f, 0.0f));
    rotator.update(1.0f / 60.0f);
    EXPECT_NEAR(gun->rotation - start, 90.0f, 1e-3f);
    EXPECT_EQ(rotator.angleLabel()->getLabelText(), PartRotator::angleText(gun->rotation));
    // The dial is drawn as shapes into a shared node, so its vertex count is the sign that
    // something was drawn.
    EXPECT_GT(rotator.host().antialiasNode->vertexCount(), 0u) << "the dial and grab handle";

    // In mirror mode the partner takes 360 minus the turned part's rotation.
    model.setMirrorMode(true);
    // Down and to the right of the gun is 135 degrees clockwise from straight above. The turn
    // still counts from the start, so it is 90 + 45 and not 45 alone.
    builder_->mousePosition = view.toScreen(gun->position + Point(300.0f, -300.0f));
    rotator.update(1.0f / 60.0f);
    EXPECT_NEAR(gun->rotation - start, 135.0f, 1e-3f);
    // The partner stands at the same height on the other side of the axis, so only x is reflected.
    const Point mirrored(2.0f * view.axisScreenX() - view.toScreen(gun->position).x, view.toScreen(gun->position).y);
    ShipDesignPart* partner = model.partAtScreenPoint(mirrored);
    ASSERT_NE(partner, nullptr);
    // A gun standing on the axis would be found as its own partner, and the check on the angle
    // would then say nothing about mirroring.
    ASSERT_NE(partner, gun);
    // For a gun that started at 0 and now stands at 135, the partner takes 225.
    EXPECT_NEAR(partner->rotation, 360.0f - gun->rotation, 1e-3f);
    builder_->host().endRotation();
    EXPECT_FALSE(builder_->host().rotating());
    model.setMirrorMode(false);

    // A full circle of view cannot be turned, and says so; a missile turret
    // cannot either, silently.
    ShipDesignPart round;
    // This part is not placed in the design. beginRotation gets just the fields set here, and it
    // must refuse from those.
    round.unitType = UNIT_SHIP_PART_TURRET_BASIC;
    round.partId = 60;
    round.fieldOfView = 360.0f;
    round.range = 900.0f;
    builder_->host().beginRotation(round);
    EXPECT_FALSE(builder_->host().rotating());
    EXPECT_EQ(infoText(), "part has 360 degree field of view");
    // Puts a known text in place of the last message, so that a refusal which says nothing can be
    // told from one that repeats it.
    builder_->showInfoMessage("-", 1.0f, -1);
    ShipDesignPart missile;
    missile.unitType = UNIT_SHIP_PART_TURRET_MISSILE;
    missile.partId = 61;
    // An arc of 70 degrees rules out the full circle as the reason, so the refusal must come from
    // the turret's kind.
    missile.fieldOfView = 70.0f;
    missile.range = 900.0f;
    builder_->host().beginRotation(missile);
    EXPECT_FALSE(builder_->host().rotating());
    EXPECT_EQ(infoText(), "-");

    // Yet a missile turret held over the grid shows its field of fire.
    moveMouse(view.toScreen(view.gridAnchor));
    advance(2.0f * frame);
    // With nothing held, the pointer over the same spot draws no field of fire, so the vertices
    // counted later must come from the held turret.
    EXPECT_EQ(rotator.host().fillNode->vertexCount(), 0u);
    // The turret's own category has to be open, or its button has no place on the palette where it
    // can be pressed.
    panels_->palette()->showCategory(179);
    GuiBuilderPartButton* held = panels_->palette()->buttonFor(61);
    ASSERT_NE(held, nullptr);
    hold(held);
    ASSERT_TRUE(held->isHeld());
    moveMouse(view.toScreen(view.gridAnchor));
    advance(2.0f * frame);
    EXPECT_GT(rotator.host().fillNode->vertexCount(), 0u);
    EXPECT_TRUE(panels_->selector()->active);
    releaseLeft();
    advance(2.0f * frame);
    // Letting go must clear the square selector as well as drop the part.
    EXPECT_FALSE(panels_->selector()->active);
}

TEST_F(DesignerPanelsGlTest, HoverTextTellsOfArmourAndShieldGroups) {
    addPart(70, UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_ONE_SQUARE", 5.0f, 90.0f, 300.0f);
    // The fraction shows how strengths are added: each generator is cut to 150 before the sum, so
    // a pair reads 300, where 2 x 150.7 = 301.4 would read 301.
    catalogue().partSpec(70)->shield_max_value = 150.7f;
    // Part 0 is a lone generator, parts 1 to 4 form two pairs, part 5 belongs to armour group 9,
    // and part 6 to group 10, which the source does not know.
    std::vector<ShipDesignPart> parts(7);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].serial = static_cast<int32_t>(i + 1);
        parts[i].unitType = UNIT_SHIP_PART_SHIELD_GENERATOR;
        parts[i].partId = 70;
    }
    parts[5].unitType = UNIT_SHIP_PART_DAMAGE_ABSORBER;
    parts[5].absorberGroupId = 9;
    parts[6].unitType = UNIT_SHIP_PART_DAMAGE_ABSORBER;
    parts[6].absorberGroupId = 10;
    AbsorberGroup group;
    group.id = 9;
    // The same part listed three times is enough, because the text needs only the number of
    // members: 3 of the 4 in minMembers gives "3/4".
    group.members = {&parts[5], &parts[5], &parts[5]};
    group.minMembers = 4;
    group.strength = 90.6f;

    // The callbacks below refer to this pointer and to the local parts and group, so a test
    // changes what is hovered by assigning to it. These locals must outlive the node.
    const ShipDesignPart* hovered = nullptr;
    HoverInfoSource source;
    source.hoveredPart = [&hovered] { return hovered; };
    source.armourGroup = [&group](int32_t id) { return id == group.id ? &group : nullptr; };
    // A lone generator first, then two linked pairs.
    source.shieldGroups = [&parts] {
        return std::vector<std::vector<const ShipDesignPart*>>{{&parts[0]}, {&parts[1], &parts[2]}, {&parts[3], &parts[4]}};
    };
    source.pointer = [] { return Point(300.0f, 400.0f); };
    ShipBuilderHoverNode* node = ShipBuilderHoverNode::create(source);
    root_->addChild(node);
    engine::LabelBMFont* label = node->label();
    const auto show = [&](const ShipDesignPart* part) {
        hovered = part;
        // A little more than the tenth of a second between refreshes, so each call of show brings
        // exactly the new part's text.
        node->update(0.11f);
    };

    // The text stands on the glass, which reaches past it on every side.
    const auto glassCoversTheText = [&] {
        // A hidden or empty glass covers nothing, and with no vertices the extremes below would be
        // meaningless.
        if (!node->glass()->isVisible() || node->glass()->vertexCount() == 0) {
            return false;
        }
        // The label hangs from its top left corner: the text runs right by its width and down by
        // its height, so its lower edge is y minus the height.
        const engine::Size size = label->getContentSize();
        const Point topLeft = label->getPosition();
        // Each extreme starts on the wrong side of any real coordinate, so the first vertex
        // replaces all four.
        float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
        for (uint32_t i = 0; i < node->glass()->vertexCount(); ++i) {
            const engine::ShapeVertex& v = node->glass()->vertices()[i];
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
        return left < topLeft.x && right > topLeft.x + size.width && low < topLeft.y - size.height && high > topLeft.y;
    };
    show(&parts[5]);
    EXPECT_TRUE(label->isVisible());
    // The strength loses its fraction, so 90.6 reads 90.
    EXPECT_EQ(label->getLabelText(), "ARMOR GROUP 9\nSIZE: 3/4\nSTRENGTH: 90");
    EXPECT_EQ(node->getPosition().x, 300.0f);
    EXPECT_TRUE(glassCoversTheText());
    drawFrame();
    saveScreenshot("ship_builder_hover_text_on_its_glass");
    show(&parts[6]);
    // An unknown group empties the text but leaves the label visible, so the glass has to go by
    // the text and not by the label.
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getLabelText(), "");
    EXPECT_FALSE(node->glass()->isVisible()) << "no glass under no text";
    show(&parts[1]);
    // The number follows the pair's place in the list, where the lone generator holds index 0: the
    // pair at index 1 is group 1 and the one at index 2 is group 2.
    EXPECT_EQ(label->getLabelText(), "SHIELD GROUP 1\nSTRENGHT: 300");
    show(&parts[4]);
    EXPECT_EQ(label->getLabelText(), "SHIELD GROUP 2\nSTRENGHT: 300");
    show(&parts[0]);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getLabelText(), "SHIELD GROUP 2\nSTRENGHT: 300") << "a lone generator leaves the text";
    // Ten refreshes a second at most.
    hovered = nullptr;
    // Only 0.05 seconds have passed since the last refresh, so the old text must stay. The next
    // 0.06 bring it to 0.11, past the tenth, and the label goes.
    node->update(0.05f);
    EXPECT_TRUE(label->isVisible());
    node->update(0.06f);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(node->glass()->isVisible());
    // The node holds callbacks that refer to this test's locals, so it leaves the scene before
    // they go out of scope.
    node->removeFromParent();
}

TEST_F(DesignerPanelsGlTest, SpecsCountersSwitchesAndNewestParts) {
    design_fixture::addScenarioParts(catalogue());
    addPart(80, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 5.0f);
    addPart(81, UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 5.0f);
    addPart(82, UNIT_SHIP_PART_ENGINE, "PART_SIZE_ONE_BY_TWO", 5.0f);
    // Set before open(), since the palette works out its markers from it: parts numbered above 47
    // count as made since the catalogue.
    profile().partIdWhenTechTreeCreated = 47;
    open();
    DesignerControls& controls = *panels_->controls();
    const auto shown = [&controls](DesignerControls::Counter which) {
        return controls.counter(which)->valueLabel->getLabelText();
    };
    // The counters run towards their figures over time, so the labels are read only after more
    // than a second. The same wait follows the later changes.
    advance(1.1f);
    EXPECT_EQ(shown(DesignerControls::Mass), "0");
    EXPECT_EQ(shown(DesignerControls::Shield), "0");
    EXPECT_FALSE(controls.counter(DesignerControls::VertexCount)->isVisible());
    EXPECT_FALSE(controls.counter(DesignerControls::Weapons)->isVisible());
    EXPECT_TRUE(controls.designerSwitch(DesignerControls::ShieldRangeSwitchTag)->isOn());
    EXPECT_FALSE(controls.designerSwitch(DesignerControls::ArmourAreasSwitchTag)->isOn());
    const auto& lines = DesignerControls::helpLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("'m' = toggle mirror parts")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("'x' = toggle snap to grid")), lines.end());

    // Five half-outline points: the hidden vertex counter aims at 9.
    DesignModel& model = builder_->model();
    for (int i = 0; i < 5; ++i) {
        model.appendOutlinePoint(Point(200.0f + 50.0f * static_cast<float>(i), 300.0f + 100.0f * static_cast<float>(i)));
    }
    // Passes the model's figures on to the counters. Only the target is checked, so no wait is
    // needed: 5 points with their mirror images, one point shared, give 2 x 5 - 1 = 9.
    builder_->host().figuresChanged();
    EXPECT_FLOAT_EQ(controls.counter(DesignerControls::VertexCount)->toValue, 9.0f);
    // Takes the five loose points away, so they do not become part of the sample ship's outline.
    model.clearDesign();

    // The sample ship: the counters reach the model's figures.
    menuClock = 29.5f;
    ASSERT_GT(design_fixture::buildSampleMothership(model, catalogue()), 40);
    advance(1.1f);
    // The labels show whole numbers with the fraction cut off, so the figure is cast the same way
    // and not rounded.
    EXPECT_EQ(shown(DesignerControls::Mass), std::to_string(static_cast<int>(model.figures().mass)));
    EXPECT_EQ(shown(DesignerControls::Shield), std::to_string(static_cast<int>(model.figures().shieldTotal)));
    EXPECT_EQ(shown(DesignerControls::Armour), std::to_string(static_cast<int>(model.figures().health)));
    // Guards the comparison above: with a shield of 0 a counter that had not moved would pass too.
    EXPECT_GT(model.figures().shieldTotal, 0.0f);
    // The power balance reads by its sign, not by its range: green at full
    // opacity while the reactors cover the draw (a small surplus too), red
    // pulsing with the game clock below 0.
    engine::LabelBMFont* power = controls.counter(DesignerControls::PowerBalance)->valueLabel;
    // The sample ship's balance depends on its parts, so the expected colour is worked out from
    // the sign instead of being fixed.
    const bool surplus = model.figures().powerBalance >= 0.0f;
    EXPECT_EQ(power->getColor().r, surplus ? 0 : 255);
    EXPECT_EQ(power->getColor().g, surplus ? 255 : 0);
    const float pi = std::numbers::pi_v<float>;
    // The red cases fit a sine between 100 and 255 with 2.5 radians a second: at 0 it is midway at
    // 177, at pi/5 the angle is pi/2 and the peak 255, at 3pi/5 it is 3pi/2 and the low 100. A
    // balance of exactly 0 counts as covered, and the clock leaves green alone.
    const struct {
        float balance;
        float clock;
        engine::RgbColor colour;
        int opacity;
    } powerCases[] = {{52.0f, 0.0f, {0, 255, 0}, 255},
                      {0.0f, 3.0f, {0, 255, 0}, 255},
                      {-5.0f, 0.0f, {255, 0, 0}, 177},
                      {-5.0f, pi / 5.0f, {255, 0, 0}, 255},
                      {-5.0f, 3.0f * pi / 5.0f, {255, 0, 0}, 100}};
    for (const auto& c : powerCases) {
        // Balance and clock are given directly, so each case is checked at an exact instant with
        // no frame run in between.
        controls.showPowerBalanceState(c.balance, c.clock);
        EXPECT_EQ(power->getColor(), c.colour) << c.balance << " at " << c.clock;
        EXPECT_NEAR(power->getOpacity(), c.opacity, 1) << c.balance << " at " << c.clock;
    }
    LabelCounter* mobility = controls.counter(DesignerControls::Mobility);
    // The target is set by hand because only the form of the text matters here: this counter adds
    // a percent sign.
    mobility->setTargetValue(100.0f);
    advance(1.1f);
    EXPECT_EQ(mobility->valueLabel->getLabelText(), "100%");

    // Keys set the switches they toggle.
    builder_->host().setSwitch(DesignerControls::MirrorSwitchTag, true);
    EXPECT_TRUE(controls.designerSwitch(DesignerControls::MirrorSwitchTag)->isOn());

    // The newest part of each kind, among those made since the catalogue was, carries the dot.
    ShipPartsPanel& palette = *panels_->palette();
    // Parts 80 and 81 are guns of the same kind, both newer than 47, and only the higher number
    // gets the dot. Part 82 is the newest engine, and the scenario's reactor stays unmarked.
    EXPECT_TRUE(palette.buttonFor(81)->marker()->isVisible());
    EXPECT_FALSE(palette.buttonFor(80)->marker()->isVisible());
    EXPECT_TRUE(palette.buttonFor(82)->marker()->isVisible());
    EXPECT_TRUE(palette.buttonFor(design_fixture::scenarioShield)->marker()->isVisible());
    EXPECT_FALSE(palette.buttonFor(design_fixture::scenarioReactor)->marker()->isVisible());
}

TEST_F(DesignerPanelsGlTest, CategorySwitchesAndPartInformationKeepUpWithTwoHundredParts) {
    const int32_t kinds[] = {UNIT_SHIP_PART_TURRET_BASIC, UNIT_SHIP_PART_TURRET_LASER, UNIT_SHIP_PART_TURRET_MISSILE,
                             UNIT_SHIP_PART_ENGINE,       UNIT_SHIP_PART_REACTOR,      UNIT_SHIP_PART_SHIELD_GENERATOR,
                             UNIT_SHIP_PART_DAMAGE_ABSORBER};
    const char* sizes[] = {"PART_SIZE_ONE_SQUARE", "PART_SIZE_TWO_BY_TWO", "PART_SIZE_FOUR_BY_FOUR"};
    for (int32_t n = 0; n < 200; ++n) {
        // Seven kinds and three sizes have no common factor, so any 21 parts in a row cover every
        // pairing of the two.
        addPart(1000 + n, kinds[n % 7], sizes[n % 3], static_cast<float>(n));
        // Icons are written for the first 70 parts, the same ones that the 70 timed rounds show,
        // so the timing includes parts with real pictures.
        if (n < 70) {
            writeIcons(1000 + n);
        }
    }
    open();
    ShipPartsPanel& palette = *panels_->palette();
    ASSERT_EQ(palette.buttons().size(), 200u);
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 70;
    const Clock::time_point switches = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // The category runs from 174 to 181 and round again, so each call differs from the one
        // before and has a layout to do.
        palette.showCategory(174 + (i % 8));
    }
    const double switchMs = std::chrono::duration<double, std::milli>(Clock::now() - switches).count() / rounds;
    ShipPartInfoPanel& info = *panels_->partInfo();
    const Clock::time_point shows = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // A new part each round matters: asking for the part already shown changes nothing and
        // would make the average look better than it is.
        info.showPart(1000 + i);
        info.refreshValues();
    }
    const double showMs = std::chrono::duration<double, std::milli>(Clock::now() - shows).count() / rounds;
    // Printed and recorded in every build, so the times can be read even where the limits below
    // are not compiled in.
    std::printf("DESIGNER PANELS WITH 200 PARTS: CATEGORY SWITCH %.3f ms, SHOW PART %.3f ms\n", switchMs, showMs);
    RecordProperty("category_switch_ms", std::to_string(switchMs));
    RecordProperty("show_part_ms", std::to_string(showMs));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    // The limits are averages per call and hold only for optimised builds without the address
    // sanitizer, whose slowdown would fail them for no fault of the panels.
    EXPECT_LT(switchMs, 2.0);
    EXPECT_LT(showMs, 2.0);
#endif
}

TEST_F(DesignerPanelsGlTest, TheWindowWithAGeneratedCatalogue) {
    // Every part of the player's usable, so the palette shows the catalogue's variety.
    design_fixture::ScenarioNumbers numbers;
    // A fatal failure inside the helper ends only the helper. This wrapper ends the test as well,
    // so the window is not opened on a half-made catalogue.
    ASSERT_NO_FATAL_FAILURE(generateCatalogue(21, numbers));
    open();
    DesignModel& model = builder_->model();
    menuClock = 29.5f;
    ASSERT_GT(design_fixture::buildSampleMothership(model, catalogue(), 56, numbers), 10);
    model.view().zoom = 0.4f;
    model.view().panOffset = Point(1000.0f, 560.0f);
    panels_->palette()->showCategory(178);
    ASSERT_FALSE(panels_->palette()->buttons().empty());
    // No part's picture is wider than its footprint's longer side and the pictures' margin.
    for (GuiBuilderPartButton* button : panels_->palette()->buttons()) {
        ASSERT_NE(button->partPicture(), nullptr) << button->partId();
        const engine::Size size = partSizeToPixels(button->sizeCode());
        // The longer side is the measure because a picture may fill its footprint along either
        // direction.
        const float footprint = std::max(size.width, size.height);
        EXPECT_LE(button->partPicture()->getContentSize().width, footprint + 51.0f) << button->partId();
    }
    // A negative number means that the generated catalogue has no large turret, and the small one
    // is shown instead.
    panels_->partInfo()->showPart(numbers.largeTurret >= 0 ? numbers.largeTurret : numbers.smallTurret);
    ASSERT_NE(turnSmallGun(), nullptr);
    advance(3.0f * frame);
    drawFrame();
    saveScreenshot("designer_panels");

    // The panels' symbols at the size they are shown, white on the panels' blue.
    const char* symbols[] = {"save_icon_64.png", "reset_symbol.png", "trash_can.png", "galaxy_map_symbol.png",
                             "question_mark.png", "build_area_orientation_indicator.png", "import_symbol.png",
                             "resource_symbol_64.png", "engine_symbol_tiny.png", "shieldsymbol_tiny.png",
                             "manual_part_symbol.png", "white_dot.png", "parts_page_forward_arrow.png",
                             "parts_page_back_arrow.png", "nuke_symbol_64.png", "ship_health_symbol_ms.png",
                             "research_artillery_symbol.png", "research_missile_symbol.png",
                             "research_laser_symbol.png", "research_symbol.png"};
    constexpr int tile = 56;
    constexpr int columns = 10;
    // Two rows of ten tiles of 56 pixels hold the twenty symbols, on a sheet of 560 x 112.
    engine::RenderTexture* sheet = engine::RenderTexture::createWithSize(tile * columns, tile * 2);
    ASSERT_NE(sheet, nullptr);
    sheet->beginCaptureWithClear(0.0f, 68.0f / 255.0f, 117.0f / 255.0f, 1.0f);
    int index = 0;
    for (const char* name : symbols) {
        engine::Sprite* sprite = engine::Sprite::createFromFile(name);
        ASSERT_NE(sprite, nullptr) << name;
        const engine::Size size = sprite->getContentSize();
        // Scales the longer side to 40 and keeps the proportions, which leaves at least 8 pixels
        // free on each side of the tile. A 64 pixel symbol gets 0.625.
        sprite->setScale(40.0f / std::max(size.width, size.height));
        // The row is counted from the top while y grows upwards, hence 1 minus the row. Symbol 13
        // falls in column 3 of the lower row, centred at x 3 x 56 + 28 = 196 and y 28.
        sprite->setPosition(Point(static_cast<float>(index % columns) * tile + tile / 2.0f,
                                  static_cast<float>(1 - index / columns) * tile + tile / 2.0f));
        // The sprite is drawn directly into the sheet without joining a scene, so this has to
        // happen between the begin and the end of the capture.
        sprite->visit();
        ++index;
    }
    sheet->endCapture();
    engine::Image* image = sheet->readBackImage(true);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->savePng("designer_panel_symbols.png"));
    image->release();
}

}  // namespace
