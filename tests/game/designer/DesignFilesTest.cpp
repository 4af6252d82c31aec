// Saving designs from the designer and loading them back: the round trip
// through the one file format, slot files and the profile's lists, the
// ENGINEER count, refused writes, imports and the owner of shown parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "DesignerFixture.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/PartFootprints.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/FileStepInjector.h"
#include "support/TempDir.h"

namespace designer_test {
namespace {

using engine::Point;
using game::ShipDesign;
using game::ShipDesignPart;

// Runs DesignFiles against a real model, profile and files on disk, while validation, pictures and
// messages are replaced by callbacks the tests can steer or read. A typical test builds a hull
// with parts, saves it with constructShipForPlayer(), then compares three views of it: the file
// read back, the design in the model's slot table and the parts the editor shows. The model shows
// a stored design by calling host.showDesign, which leads back into the DesignFiles under test.
// Time comes from gameClock, so a test moves it by hand wherever a delay matters.
class DesignFilesTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        ASSERT_TRUE(game::AchievementStore::instance().init(store_.file("ACHIEVEMENTS.json")));
        reopen();
    }
    void TearDown() override {
        // files_ was built over model(), so it has to go before the base fixture takes its own
        // state down.
        files_.reset();
        DesignerTest::TearDown();
    }

    // A new model whose saved designs show through a new DesignFiles.
    void reopen() {
        // The old DesignFiles refers to the old model, so it is dropped before rebuildModel()
        // replaces that model.
        files_.reset();
        // The callback looks files_ up when it is called, so it can be set before the new
        // DesignFiles exists. Nothing may show a design until files_ is filled again at the end of
        // this method.
        host.showDesign = [this](ShipDesign& design) { files_->showDesign(design); };
        rebuildModel(20, 26);
        game::DesignFilesHost filesHost;
        filesHost.showInfoMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
        // Every design passes, so these tests can save hulls and part sets without meeting the
        // designer's rules.
        filesHost.validate = [] { return true; };
        // Draws nothing: it counts the call and reports whatever imagesWork says, which lets a
        // test make the picture step fail after the design itself was written.
        filesHost.writeImages = [this](const ShipDesign&, game::PlayerProfile*) {
            ++imageWrites;
            return imagesWork;
        };
        // The clock is passed as a function, so a change to gameClock takes effect at the next
        // call without building DesignFiles again.
        files_ = std::make_unique<game::DesignFiles>(model(), &profile(), [this] { return gameClock; }, filesHost);
    }

    game::DesignFiles& files() { return *files_; }

    // A hull 18 squares wide (columns 1 to 18) and 12 tall, its first and
    // last points on the axis; a 2 x 2 turret on squares (2, 1) to (3, 2),
    // a reactor, an engine, a small turret and two armour groups of two.
    void buildSampleDesign() {
        drawRectangleHull(9, 0, 12);
        // A square is 64 units wide, so squares 2 to 3 across cover x 128 to 256 and squares 1 to
        // 2 down cover y 64 to 192. Their common centre is (192, 128).
        ASSERT_NE(placeAt(partLargeTurret, Point(192.0f, 128.0f)), nullptr);
        ASSERT_NE(placeAt(partReactor, centreOf(6, 6)), nullptr);
        ASSERT_NE(placeAt(partEngine, centreOf(9, 1)), nullptr);
        ASSERT_NE(placeAt(partSmallTurret, centreOf(4, 9)), nullptr);
        // Each pair fills two touching squares of one column, and columns 2 and 16 are far apart,
        // so the four pieces form two groups. With the four parts above, the design has 8 parts,
        // the count the tests below rely on.
        for (const auto& [column, row] : {std::pair(2, 7), std::pair(2, 8), std::pair(16, 7), std::pair(16, 8)}) {
            ASSERT_NE(placeAt(partArmour, centreOf(column, row)), nullptr);
        }
        ASSERT_EQ(model().armourGroups().groups().size(), 2u);
        // Makes sure the design counts as unsaved, so that a cleared flag after a save is the work
        // of that save.
        model().markChanged();
    }

    // Returns the first shown part with this catalogue number, or null when there is none. Several
    // parts can share a number, as the four armour pieces do, so it suits only parts placed once.
    // The cast is there because model() is not const.
    ShipDesignPart* shownPart(int32_t partNumber) const {
        for (ShipDesignPart* part : const_cast<DesignFilesTest*>(this)->model().parts()) {
            if (part->partId == partNumber) {
                return part;
            }
        }
        return nullptr;
    }

    int imageWrites = 0;
    // The result the picture callback returns; set it to false to make the pictures fail.
    bool imagesWork = true;

private:
    testing_support::TempDir store_;
    std::unique_ptr<game::DesignFiles> files_;
};

::testing::AssertionResult sameOutline(const std::vector<Point>& a, const std::vector<Point>& b) {
    // The sizes are compared first, so the loop can index both lists by the same i. It stops at
    // the first point that differs and names its index.
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << a.size() << " points against " << b.size();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!samePoint(a[i], b[i])) {
            return ::testing::AssertionFailure() << "point " << i << ": " << samePoint(a[i], b[i]).message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Follows one design through save, reload and second save. The half outline and the power lines
// are copied before the first save, because saving puts the written design into the editor in
// place of the drawn one.
TEST_F(DesignFilesTest, ADesignComesBackAsItWasSavedAndSavesTheSameAgain) {
    buildSampleDesign();
    const std::vector<Point> half = model().outline().leftShape;
    std::map<int32_t, std::vector<Point>> linesBefore;
    for (const ShipDesignPart* part : model().parts()) {
        // Keyed by catalogue number, so the four armour pieces share one entry and the last one
        // wins. The comparison after the save therefore also needs all four to have equal lines.
        linesBefore[part->partId] = part->powerLine;
    }
    // At least one line has to exist, or the comparison after the save could pass with nothing but
    // empty lines.
    ASSERT_FALSE(linesBefore[partSmallTurret].empty());

    ASSERT_TRUE(files().constructShipForPlayer());
    EXPECT_TRUE(sawMessage("ship saved"));
    EXPECT_FALSE(model().unsavedChanges());
    EXPECT_EQ(imageWrites, 1);
    EXPECT_EQ(profile().motherShipsDesigned, std::vector<int32_t>{1});
    ShipDesign* first = model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1);
    ASSERT_NE(first, nullptr);
    // Compares addresses: the editor has to work on the very object in the slot table, not on an
    // equal copy.
    EXPECT_EQ(model().shownDesign(), first) << "the editor shows what was written";

    // The file reads back as written.
    ShipDesign fromFile;
    ASSERT_TRUE(fromFile.loadFromFile(false, "mother_ship_1", &profile()));
    EXPECT_TRUE(sameOutline(fromFile.outline, first->outline));
    EXPECT_TRUE(samePoint(fromFile.offset, first->offset));
    // The offset is the hull's upper left corner: the hull starts at column 1 and row 0, so x is 1
    // * 64 = 64 and y is 0.
    EXPECT_TRUE(samePoint(first->offset, Point(64.0f, 0.0f)));
    ASSERT_EQ(fromFile.parts.size(), 8u);

    // The editor: the whole half outline (both axis points), parts on their squares.
    EXPECT_TRUE(sameOutline(model().outline().leftShape, half));
    ShipDesignPart* turret = shownPart(partLargeTurret);
    ASSERT_NE(turret, nullptr);
    std::vector<std::pair<float, float>> squares;
    // The order of a part's squares is not what is tested here, so they are turned into pairs,
    // which can be sorted, and compared in sorted order.
    for (const Point& square : turret->squares) {
        squares.emplace_back(square.x, square.y);
    }
    std::sort(squares.begin(), squares.end());
    EXPECT_EQ(squares, (std::vector<std::pair<float, float>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    EXPECT_TRUE(samePoint(turret->position, Point(192.0f, 128.0f)));
    // An engine sits half a square, 32 units, off the centre of its square in y. The reload has to
    // arrive at that same shift.
    EXPECT_TRUE(samePoint(shownPart(partEngine)->position, centreOf(9, 1) - Point(0.0f, 32.0f)));
    for (const ShipDesignPart* part : model().parts()) {
        EXPECT_EQ(part->powerLine, linesBefore[part->partId]) << "part " << part->partId;
    }
    EXPECT_EQ(model().armourGroups().groups().size(), 2u);

    // A second save writes the same design.
    model().markChanged();
    gameClock += 3.0f;
    ASSERT_TRUE(files().constructShipForPlayer());
    ShipDesign second;
    ASSERT_TRUE(second.loadFromFile(false, "mother_ship_1", &profile()));
    EXPECT_TRUE(sameOutline(second.outline, fromFile.outline));
    EXPECT_TRUE(samePoint(second.offset, fromFile.offset));
    ASSERT_EQ(second.parts.size(), fromFile.parts.size());
    // Parts are matched by index, so the second save has to keep their order as well as their
    // contents.
    for (std::size_t i = 0; i < second.parts.size(); ++i) {
        EXPECT_EQ(second.parts[i]->partId, fromFile.parts[i]->partId);
        EXPECT_EQ(second.parts[i]->squares, fromFile.parts[i]->squares);
        EXPECT_TRUE(samePoint(second.parts[i]->position, fromFile.parts[i]->position));
        EXPECT_EQ(second.parts[i]->powerLine, fromFile.parts[i]->powerLine);
        EXPECT_EQ(second.parts[i]->groupHealthMax, fromFile.parts[i]->groupHealthMax);
    }
    EXPECT_EQ(profile().motherShipsDesigned, std::vector<int32_t>{1});
}

// Group ids are given out anew when a design is shown. The saved ids only decide which parts
// belong together and which group is formed first, so the test swaps the natural left-to-right
// order by giving the left pair the higher id.
TEST_F(DesignFilesTest, SavedArmourIsRegroupedInAscendingSavedId) {
    buildSampleDesign();
    ASSERT_TRUE(files().constructShipForPlayer());
    auto design = std::make_unique<ShipDesign>();
    ASSERT_TRUE(design->loadFromFile(false, "mother_ship_1", &profile()));
    // The left pair saved as group 7, the right pair as group 3.
    std::vector<int32_t> rightSerials;
    for (const std::unique_ptr<ShipDesignPart>& part : design->parts) {
        if (part->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            // The pairs stand in columns 2 and 16, so any limit between them tells left from
            // right.
            part->absorberGroupId = part->squares.front().x < 10.0f ? 7 : 3;
            if (part->absorberGroupId == 3) {
                // Serials identify the single pieces, whose catalogue number is the same. They are
                // noted before the design is moved into the model.
                rightSerials.push_back(part->serial);
            }
        }
    }
    model().storeSlotDesign(game::UNIT_MOTHER_SHIP, 1, std::move(design));
    // Slot 1 is the slot just filled; selecting it puts the altered design into the editor, which
    // does the regrouping.
    ASSERT_TRUE(model().setSlot(1, true));
    const auto& byId = model().armourGroups().groupsById();
    ASSERT_EQ(byId.size(), 2u);
    // Group 3's parts were grouped first, so they hold the lower new id.
    std::vector<int32_t> firstGroup;
    for (const ShipDesignPart* member : byId.begin()->second->members) {
        firstGroup.push_back(member->serial);
    }
    EXPECT_EQ(firstGroup, rightSerials);
}

// Builds a design by hand with squares but no positions, so each position the editor shows must
// have been worked out from the squares and the kind of part.
TEST_F(DesignFilesTest, PlacesComeFromTheSquaresAndMissingSquaresAreSkipped) {
    auto design = std::make_unique<ShipDesign>();
    design->unitType = game::UNIT_MOTHER_SHIP;
    design->slot = 1;
    design->orientation = 0;
    // A 9-point hull whose left half is five points, the last left of the axis.
    const float axisX = axis();
    // The outline runs from x 0 to 800, so its middle is 400. Shifting it by the axis minus 400
    // puts that middle, and with it the first point, exactly on the axis.
    design->offset = Point(axisX - 400.0f, 0.0f);
    for (const Point& p : {Point(400, 900), Point(200, 800), Point(0, 500), Point(100, 100), Point(300, 0),
                           Point(500, 0), Point(700, 100), Point(800, 500), Point(600, 800)}) {
        design->outline.push_back(p);
    }
    // Adds to design through a reference, so it can be used only until design is moved into the
    // model below.
    const auto addPart = [&design](int32_t partId, int32_t unitType, int32_t sizeCode, std::vector<Point> squares) {
        auto part = std::make_unique<ShipDesignPart>();
        part->partId = partId;
        part->unitType = unitType;
        part->sizeCode = sizeCode;
        part->squares = std::move(squares);
        design->parts.push_back(std::move(part));
    };
    const std::vector<Point> block{{2, 1}, {3, 1}, {2, 2}, {3, 2}};
    // The turret and the engine are given the same four squares on purpose: with equal squares, a
    // difference in position can come only from the kind of part.
    addPart(partLargeTurret, game::UNIT_SHIP_PART_TURRET_BASIC, 2, block);
    addPart(partWideEngine, game::UNIT_SHIP_PART_ENGINE, 2, block);
    // Half of its squares lie outside the grid (a larger area's design).
    addPart(partSmallTurret, game::UNIT_SHIP_PART_TURRET_BASIC, 0, {{5, 5}, {40, 5}});
    // None of its squares exist: it leaves the design.
    addPart(partSmallTurret, game::UNIT_SHIP_PART_TURRET_BASIC, 0, {{40, 40}});
    // Kept because the move below empties design. The object itself lives on in the slot table, so
    // the pointer stays good for the check of its part count.
    ShipDesign* shown = design.get();
    model().storeSlotDesign(game::UNIT_MOTHER_SHIP, 1, std::move(design));
    ASSERT_TRUE(model().setSlot(1, true));

    // The x values 400, 200, 0, 100 and 300 are not right of the middle at 400, and the sixth
    // point at 500 is, so the half has five points.
    EXPECT_EQ(model().outline().leftShape.size(), 5u) << "up to the last point left of the axis";
    ASSERT_EQ(model().parts().size(), 3u);
    // The part without any square on the grid is gone from the stored design too, not just from
    // the editor's list.
    EXPECT_EQ(shown->parts.size(), 3u);
    EXPECT_TRUE(samePoint(model().parts()[0]->position, Point(192.0f, 128.0f)));
    // The block's centre is (192, 128); the engine is shifted by 32 in y and comes to 96.
    EXPECT_TRUE(samePoint(model().parts()[1]->position, Point(192.0f, 96.0f)));
    EXPECT_EQ(model().parts()[2]->squares, std::vector<Point>{Point(5, 5)});
    // The position comes from the one square left. Had (40, 5) been counted, the centre would lie
    // far to the right.
    EXPECT_TRUE(samePoint(model().parts()[2]->position, centreOf(5, 5)));

    // The half-outline rule by itself: points on the axis count as left.
    struct Case {
        std::vector<Point> hull;
        std::size_t expected;
    };
    const Case cases[] = {
        {{{0, 0}, {-5, 0}, {-5, -5}, {0, -5}, {5, -5}, {5, 0}}, 4},
        {{{-5, 0}, {-5, -5}, {5, -5}, {5, 0}}, 2},
        {{{5, 0}, {6, 1}, {7, 0}, {-5, 0}}, 2},  // drawn right of the axis: half the count
    };
    // Offset zero and axis at x 0, so the points' own signs decide. The first hull has four points
    // with x of 0 or less before the first at 5, which gives 4. The third begins right of the
    // axis, so its four points are simply halved to 2.
    for (const Case& c : cases) {
        EXPECT_EQ(game::savedHalfOutlineCount(c.hull, Point(), 0.0f), c.expected);
    }
}

// Saves a mothership in slot 1 and then a destroyer in slot 4, and checks that the profile's two
// lists and the slot table keep the classes apart.
TEST_F(DesignFilesTest, ADestroyerSaveTouchesOnlyItsOwnSlot) {
    buildSampleDesign();
    ASSERT_TRUE(files().constructShipForPlayer());
    ShipDesign* mothership = model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1);
    ASSERT_TRUE(model().setShipClass(2, false));
    ASSERT_TRUE(model().setSlot(4, false));
    drawRectangleHull(3, 2, 8);
    ASSERT_NE(placeAt(partReactor, centreOf(9, 4)), nullptr);
    gameClock += 3.0f;
    ASSERT_TRUE(files().constructShipForPlayer());

    EXPECT_EQ(profile().shipsDesigned, std::vector<int32_t>{4});
    EXPECT_EQ(profile().motherShipsDesigned, std::vector<int32_t>{1});
    // The same address as before, so the destroyer's save did not even reload the mothership.
    EXPECT_EQ(model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1), mothership);
    for (int32_t slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(model().slotDesigns().design(game::UNIT_FRIGATE_SHIP, slot) != nullptr, slot == 4) << slot;
    }
    ShipDesign destroyer;
    ASSERT_TRUE(destroyer.loadFromFile(false, "frigate_ship_4", &profile()));
    EXPECT_EQ(destroyer.unitType, game::UNIT_FRIGATE_SHIP);
    EXPECT_EQ(destroyer.slot, 4);
    EXPECT_EQ(game::designFileName(game::UNIT_FRIGATE_SHIP, 4), "frigate_ship_4");
    // The function expects a unit type. A ship class such as 2 is not one and yields this fixed
    // text instead of a file name.
    EXPECT_EQ(game::designFileName(2, 1), "ERROR STRINGI");

    // Reset to the saved state drops the edits; an empty slot is left alone.
    ASSERT_TRUE(model().appendOutlinePoint(Point(axis() - 500.0f, 300.0f)));
    files().reloadSavedDesign(2, 4);
    // The half of a rectangle has four points: two on the axis and two at the left corners. The
    // fifth, just appended, is gone.
    EXPECT_EQ(model().outline().leftShape.size(), 4u);
    files().reloadSavedDesign(2, 5);
    // Slot 5 holds no design, so the request leaves the editor on slot 4.
    EXPECT_EQ(model().slot(), 4);
}

TEST_F(DesignFilesTest, EngineerCountsSavesAtMostOnceIn15Seconds) {
    buildSampleDesign();
    // The counter belongs to a store shared by the whole process, so only the growth since this
    // point is compared.
    const int before = game::AchievementStore::instance().counter("ENGINEER");
    const struct {
        float time;
        int count;
    } steps[] = {{10.0f, 1}, {20.0f, 1}, {36.0f, 2}};
    // The save at 10 counts. The one at 20 comes only 10 seconds later and does not, though it
    // still succeeds. At 36 more than 15 seconds have passed since either save, so the count
    // becomes 2.
    for (const auto& step : steps) {
        gameClock = step.time;
        ASSERT_TRUE(files().constructShipForPlayer());
        EXPECT_EQ(game::AchievementStore::instance().counter("ENGINEER") - before, step.count) << step.time;
    }
}

TEST_F(DesignFilesTest, ARefusedWriteIsReportedAndChangesNothing) {
    buildSampleDesign();
    ASSERT_TRUE(files().constructShipForPlayer());
    ShipDesign* saved = model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1);
    ASSERT_NE(placeAt(partSmallTurret, centreOf(12, 9)), nullptr);
    model().markChanged();
    // Drops the "ship saved" of the first save, which would otherwise defeat the check that this
    // message is absent.
    messages.clear();
    {
        // Makes the first file step fail. The block ends the injector's life before the file is
        // read back, so that the later reads and writes work normally.
        testing_support::FileStepInjector failFirstWrite(1, testing_support::FileStepInjector::Mode::Fail);
        EXPECT_FALSE(files().constructShipForPlayer());
    }
    EXPECT_TRUE(sawMessage("ship not saved"));
    EXPECT_FALSE(sawMessage("ship saved"));
    EXPECT_TRUE(model().unsavedChanges());
    EXPECT_EQ(model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1), saved);
    EXPECT_EQ(model().parts().size(), 9u) << "the editor keeps the edit";
    ShipDesign onDisk;
    ASSERT_TRUE(onDisk.loadFromFile(false, "mother_ship_1", &profile()));
    // Still the 8 parts of the first save: the failed one left the old file whole, while the
    // editor has the ninth part.
    EXPECT_EQ(onDisk.parts.size(), 8u);

    // A picture that fails is reported; the design stays saved.
    imagesWork = false;
    gameClock += 3.0f;
    // The pictures come after the design, so their failure gives a message but the save still
    // returns true.
    EXPECT_TRUE(files().constructShipForPlayer());
    EXPECT_TRUE(sawMessage("ship pictures not saved"));
}

TEST_F(DesignFilesTest, OpeningAPlayerLoadsItsSlotsAndShowsTheMothership) {
    buildSampleDesign();
    ASSERT_TRUE(files().constructShipForPlayer());
    ASSERT_TRUE(model().setShipClass(2, false));
    drawRectangleHull(3, 2, 8);
    gameClock += 3.0f;
    ASSERT_TRUE(files().constructShipForPlayer());
    profile().shipsDesigned.push_back(9);  // not a slot: skipped

    // Drops the model with its slot table, so whatever is shown afterwards must have come from the
    // files and the profile's lists.
    reopen();
    files().openForPlayer(profile());
    // The destroyer was edited last, yet opening starts with class 0 and slot 1, the mothership.
    EXPECT_EQ(model().shipClass(), 0);
    EXPECT_EQ(model().slot(), 1);
    EXPECT_NE(model().slotDesigns().design(game::UNIT_FRIGATE_SHIP, 1), nullptr);
    EXPECT_EQ(model().shownDesign(), model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1));
    EXPECT_EQ(model().parts().size(), 8u);

    // Opening again replaces the table while the editor shows one of its designs.
    files().openForPlayer(profile());
    // The shown parts belong to a design in the table being replaced, so the editor has to let go
    // of them and show the newly loaded design, again with 8 parts.
    EXPECT_EQ(model().parts().size(), 8u);
}

TEST_F(DesignFilesTest, AnImportLandsASecondLaterAndASecondReplacesTheFirst) {
    buildSampleDesign();
    ASSERT_TRUE(files().constructShipForPlayer());
    const auto loaded = [this] {
        auto design = std::make_unique<ShipDesign>();
        // With true the name is a full path with its extension; with false, as elsewhere here, it
        // is only the slot's file name.
        EXPECT_TRUE(design->loadFromFile(true, profile().profileFolder() + "/SHIPS/mother_ship_1.json", &profile()));
        return design;
    };
    files().setPendingImport(loaded());
    gameClock += 0.5f;
    files().setPendingImport(loaded());  // the first is destroyed (ASan watches)
    // The delay starts again with the second import, so nothing is due yet. Adding 1.01 takes the
    // clock just past one second after it.
    EXPECT_FALSE(files().updateImport());
    gameClock += 1.01f;
    ASSERT_TRUE(files().updateImport());
    EXPECT_EQ(files().pendingImport(), nullptr);
    const ShipDesign* imported = model().shownDesign();
    ASSERT_NE(imported, nullptr);
    // The import is a design of its own and does not take the place of the saved one in slot 1.
    EXPECT_NE(imported, model().slotDesigns().design(game::UNIT_MOTHER_SHIP, 1));
    EXPECT_EQ(model().parts().size(), 8u);

    // A second import lands over the first while the editor shows it; then
    // removing a part and resetting the slot leave no dangling record.
    files().setPendingImport(loaded());
    gameClock += 1.5f;
    ASSERT_TRUE(files().updateImport());
    // Square (4, 9) holds the small turret, so 7 parts remain in the imported design. The slot's
    // own design is untouched, which is why selecting slot 1 brings back 8.
    model().removePartAt(centreOf(4, 9));
    EXPECT_EQ(model().parts().size(), 7u);
    ASSERT_TRUE(model().setSlot(1, true));
    EXPECT_EQ(model().parts().size(), 8u);
    // The last import has already landed, so with nothing pending the call returns false.
    EXPECT_FALSE(files().updateImport());
}

}  // namespace
}  // namespace designer_test
