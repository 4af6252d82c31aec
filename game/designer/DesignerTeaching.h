#pragma once
// The designer's teaching panels: its slide show (the designer slides), its
// game tips with the "previous tip" button above the help button, and the
// recommended-specs strip at the bottom. attachDesignerTeaching makes them
// and fills the window's tutorial, tip and specs entries of ShipBuilderHost;
// the window keeps them as children. A tip and the slide show stand beside
// the ship, left of the side columns, one at a time: an opening slide show
// sends a tip back to its queue and has the view glide the design left to
// make room (and back when it closes, if the view was left alone). Made
// after the designer's own panels, whose side columns it places them by.
// Main thread only.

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
