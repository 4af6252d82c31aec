#pragma once
// What the research panel and the part generator need of the window they
// live on (the ship designer): a place for the generator, the message line,
// and the part palette and part information panel that follow a research.
// The designer fills it when it creates the research panel; an empty entry
// is skipped, so the panels also run on their own (tests, previews): the
// generator is then added beside the research panel, and a refusal the
// player should read is only logged.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace game {

struct ResearchPanelHost {
    // Adds a panel to the window: as its child, to its GUI blur and to the
    // panels whose area keeps the mouse from the build grid.
    std::function<void(engine::Node* panel)> addPanel;
    // MainMenuWindow::showInfoMessage (text, seconds, sound code).
    std::function<void(const std::string& text, float seconds, int soundCode)> showInfoMessage;
    // The part palette: its page of a category (command id 174 to 181, -1
    // when the kind has none), the page it shows, its size filter (182 to
    // 184, -1 every size) and a button for a new part.
    std::function<void(int commandId)> showPaletteCategory;
    std::function<int()> paletteCategory;
    std::function<void(int sizeFilter)> setPaletteSizeFilter;
    std::function<void(int32_t partNumber)> addPartButton;
    // The part information panel shows the part.
    std::function<void(int32_t partNumber)> showPartInfo;
};

}  // namespace game
