#pragma once
// The designer's import panel: lists the designs of the current class that
// may be copied into the designer (the shipped example, then every
// commander's saved designs, ImportCandidates), five to a page, previews the
// hovered or selected one (hull and part icons) and on "import" hands the
// selected design to the designer's files, which show it a second later.
// The preview's nodes are built again only when what they show changes
// (another design, another entry it is drawn from, the profile's colours or
// the class's part limit): built anew every frame they would be new nodes to
// the layer's repaint (TexturedLayer), which would draw the whole panel and
// what meets it again at every frame while a design is previewed.
//
// Widget tags (released, 1003): 34 dismiss, 55 next page, 56 previous page,
// 57 import, 2730 + k the k-th listed design. Every show reads the list
// from disk again. The panel owns the listed designs until one is imported;
// the imported one passes to DesignFiles and its entry leaves the list when
// it has landed. Made by the designer for its lifetime (a child of it),
// hidden above the screen until shown. Main thread only, inside the GL
// context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

// On (the default): the import panel's preview is built again only when
// what it shows changes; off: every frame (the older way;
// TESSARY_IMPORT_PREVIEW_KEPT=0 in the game).
extern bool importPreviewKept;

class GuiButton;
class GuiMenu;
class ShipBuilder;
class ShipDesign;

class ShipImportPanel : public engine::Node {
public:
    static constexpr int dismissTag = 34;
    static constexpr int nextPageTag = 55;
    static constexpr int previousPageTag = 56;
    static constexpr int importTag = 57;
    static constexpr int firstEntryTag = 2730;
    static constexpr int lastEntryTag = 2830;
    static constexpr int entriesPerPage = 5;
    static constexpr float width = 800.0f;
    static constexpr float height = 600.0f;

    struct Entry {
        GuiButton* button = nullptr;
        // Null once imported.
        std::unique_ptr<ShipDesign> design;
        std::string owner;
        std::string title;
        std::string fileTime;
    };

    ~ShipImportPanel() override;
    static ShipImportPanel* create(ShipBuilder& builder);
    bool init() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }
    // Reads the candidates of the designer's class from disk (one design
    // each) and shows page 0.
    void buildDesignList();
    void showPage(int page);
    // Each frame: the preview of the hovered design, else the selected one.
    void updatePreview();
    // After the designer showed an import: its entry leaves the list.
    void removeImportedEntry();

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    const std::vector<Entry>& entries() const { return entries_; }
    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    const ShipDesign* selectedDesign() const { return selected_; }
    const ShipDesign* previewedDesign() const { return previewed_; }
    engine::LabelBMFont* pageLabel() const { return pageLabel_; }
    engine::LabelBMFont* partCountLabel() const { return partCountLabel_; }
    GuiButton* importButton() const { return importButton_; }

private:
    explicit ShipImportPanel(ShipBuilder& builder);
    void clearEntries();
    void importSelected();
    Entry* hoveredEntry();
    void drawPreview(const ShipDesign& design, engine::Point from);
    engine::Point screenCentre() const;

    // What the preview's nodes were last built from; the design is only
    // compared (the key is dropped whenever listed designs go, so that a
    // new one at a freed address is never taken for the old).
    struct PreviewKey {
        const ShipDesign* design = nullptr;
        engine::Point from;
        const void* profile = nullptr;
        const void* catalogue = nullptr;
        engine::RgbColor fill{}, rim{};
        int32_t partLimit = 0;
        bool operator==(const PreviewKey& other) const;
    };
    PreviewKey previewKeyFor(const ShipDesign* design, engine::Point from) const;
    void dropPreviewKey() { previewBuilt_ = false; }

    ShipBuilder& builder_;
    GuiMenu* menu_ = nullptr;
    std::vector<Entry> entries_;
    ShipDesign* selected_ = nullptr;
    const ShipDesign* previewed_ = nullptr;
    int page_ = 0;
    int pageCount_ = 0;
    bool shown_ = false;
    GuiButton* importButton_ = nullptr;
    engine::LabelBMFont* pageLabel_ = nullptr;
    engine::LabelBMFont* partCountLabel_ = nullptr;
    engine::LabelBMFont* ownerLabel_ = nullptr;
    engine::LabelBMFont* titleLabel_ = nullptr;
    engine::LabelBMFont* selectedLabel_ = nullptr;
    engine::LabelBMFont* emptyLabel_ = nullptr;
    engine::DrawNode* hullNode_ = nullptr;
    engine::DrawNode* lineNode_ = nullptr;
    engine::Node* iconLayer_ = nullptr;
    PreviewKey previewKey_;
    bool previewBuilt_ = false;
};

}  // namespace game
