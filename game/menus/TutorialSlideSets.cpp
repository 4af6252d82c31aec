#include "game/menus/TutorialPanel.h"

#include <array>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/menus/TutorialSlide.h"

namespace game {

namespace {

struct Annotation {
    const char* text;
    float fromRight;
    float fromTop;
    engine::RgbColor color;
};

struct BattleSlide {
    const char* name;
    const char* heading;
    const char* image;
    const char* body;
    std::vector<Annotation> annotations;
};

constexpr float battleImageScale = 0.8f;
constexpr float bodyY = 80.0f;

const std::array<BattleSlide, 8>& battleSlides() {
    static const std::array<BattleSlide, 8> table = {{
        {"objective", "objective", "TUTORIAL/OBJECTIVE_SLIDE.png",
         "Prevent enemy ships from reaching the protected planet.", {}},
        {"spawning", "spawning", "TUTORIAL/QUEEN_SPAWN.png",
         "Queens spawn enemy ships until they have depleted their reserves.", {}},
        {"queens 1", "queen attack and spawn range", "TUTORIAL/QUEEN_RANGES.png",
         "Queens don't directly attack your ships before\nthey have depleted all their fighters.\nIf you move too "
         "close or shoot a Queen it will attack.",
         {{"Attack range", 75.0f, 150.0f, {255, 0, 0}}, {"Spawn range", 75.0f, 360.0f, {255, 255, 0}}}},
        {"queens 2", "queen shield", "TUTORIAL/SHIELD_QUEEN.png",
         "Some queens have shields that protect them.\nYou inflict minimum damage while the shield is active.\nThe "
         "shield is deactivated when queen depletes all its fighters\n",
         {}},
        {"supply", "supply ships", "TUTORIAL/SUPPORT_SHIP.png",
         "Heavy queens also spawn SUPPLY ships that collect resources\nand will refill queens fighter reserves",
         {{"Supply ship", 75.0f, 120.0f, {0, 255, 0}}}},
        {"movement", "movement", "TUTORIAL/UNIT_MOVEMENT.png",
         "You can rotate your units by PRESSING AND HOLDING\nright mouse button and dragging your mouse to the "
         "direction\nyou want your unit to face.\n\nAdd waypoints by holding CTRL while assigning destination",
         {}},
        {"weapons", "weapon systems", "TUTORIAL/WEAPON_SYSTEMS.png",
         "Your mothership is equipped with HEAVY WEAPONS that you can directly control.\nSelect target by PRESSING "
         "AND HOLDING number keys 1,2,3...\nRELEASE the key when you have selected target.",
         {}},
        {"power", "power control", "TUTORIAL/POWER_CONTROL.png",
         "When your ships power core is charged\nyou can select where you want to direct the power:\nSHIELD or "
         "WEAPONS",
         {}},
    }};
    return table;
}

struct PlainSlide {
    int logNumber;
    const char* name;
    const char* image;
};

const std::vector<PlainSlide> galaxySlides = {
    {-1, "welcome", "TUTORIAL/TUTORIAL_GALAXY_OBJECTIVE.png"},
    {-1, "controls", "TUTORIAL/TUTORIAL_GALAXY_CONTROLS.png"},
    {-1, "fleet", "TUTORIAL/TUTORIAL_GALAXY_FLEET_MANAGER.png"},
    {-1, "forts 1", "TUTORIAL/TUTORIAL_GALAXY_FORTS.png"},
    {-1, "forts 2", "TUTORIAL/TUTORIAL_GALAXY_FORTS_EXTRACT.png"},
    {-1, "forts 3", "TUTORIAL/TUTORIAL_GALAXY_FORTS_ATTACK.png"},
    {-1, "drones", "TUTORIAL/TUTORIAL_GALAXY_DRONES.png"},
    {-1, "metal", "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_METAL.png"},
    {-1, "research", "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RESEARCH.png"},
    {-1, "rank", "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RANK.png"},
};

const std::vector<PlainSlide> designerSlides = {
    {18, "controls", "TUTORIAL/TUTORIAL_BUILDER_CONTROLS.png"},
    {19, "armor", "TUTORIAL/TUTORIAL_BUILDER_ARMOR_3.png"},
    {19, "armor 2", "TUTORIAL/TUTORIAL_BUILDER_ARMOR_2.png"},
    {19, "rotation", "TUTORIAL/TUTORIAL_BUILDER_ROTATION.png"},
    {21, "research", "TUTORIAL/TUTORIAL_BUILDER_RESEARCH.png"},
};

const std::vector<PlainSlide> wavesSlides = {
    {22, "objective", "TUTORIAL/TUTORIAL_SLIDE_WAVES_INTRO.png"},
};

}  // namespace

void TutorialPanel::buildSlides() {
    if (slideSet == SlideSetBattle) {
        int logNumber = 0;
        for (const BattleSlide& entry : battleSlides()) {
            TutorialSlide* slide = makeSlide(logNumber++, entry.image, entry.name);
            if (slide == nullptr) {
                continue;
            }
            if (slide->image != nullptr) {
                slide->image->setScale(battleImageScale);
            }
            slide->labels[TutorialSlide::HeadingLabel]->setLabelText(entry.heading);
            engine::LabelBMFont* body = slide->labels[TutorialSlide::BodyLabel];
            body->setLabelText(entry.body);
            body->setPosition(engine::Point(slide->width / 2.0f, bodyY));
            for (std::size_t i = 0; i < entry.annotations.size(); ++i) {
                const Annotation& note = entry.annotations[i];
                engine::LabelBMFont* label = slide->labels[TutorialSlide::FirstAnnotation + i];
                label->setLabelText(note.text);
                label->setPosition(
                    engine::Point(slide->width - note.fromRight, slide->height - note.fromTop));
                label->setColor(note.color);
            }
        }
        return;
    }
    const std::vector<PlainSlide>* table = &wavesSlides;
    if (slideSet == SlideSetGalaxyMap) {
        table = &galaxySlides;
    } else if (slideSet == SlideSetShipDesigner) {
        table = &designerSlides;
    }
    for (const PlainSlide& entry : *table) {
        makeSlide(entry.logNumber, entry.image, entry.name);
    }
}

}  // namespace game
