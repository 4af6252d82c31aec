#pragma once
// The designer's teaching panels: its slide show (the designer slides), its
// game tips with the "previous tip" button above the help button, and the
// recommended-specs strip at the bottom. attachDesignerTeaching makes them
// and fills the window's tutorial, tip and specs entries of ShipBuilderHost;
// the window keeps them as children. Main thread only.

namespace game {

class GameTipsSystem;
class ShipBuilder;
class ShipDesignTipsPanel;
class TutorialPanel;

struct DesignerTeaching {
    TutorialPanel* slides = nullptr;
    GameTipsSystem* tips = nullptr;
    ShipDesignTipsPanel* specs = nullptr;
};

// Makes the three panels for the window (each may be missing, logged) and
// fills its host entries; returns what was made.
DesignerTeaching attachDesignerTeaching(ShipBuilder& window);

}  // namespace game
