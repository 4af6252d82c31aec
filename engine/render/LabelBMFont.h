#pragma once
// LabelBMFont draws a text with a bitmap font: one glyph Sprite per
// character, all members of the label, which is itself a SpriteBatchNode on
// the font's atlas image, so a whole label is one draw call. Glyph sprites
// are children with tag and z equal to their character's index in the
// displayed text; they are made on demand and never removed by a text
// change: a new text hides them all and the layout shows the ones it uses.
//
// Texts: the initial text is the one last set; the displayed text is the one
// laid out, which is the initial text with line feeds inserted by the word
// wrap when a line width is set. Lines are aligned left, centred or right
// against the label's content width, which is the widest laid-out line.
// Characters the font lacks are skipped and take no space.
//
// Colour: the label keeps real and displayed colour and opacity and passes
// its displayed values to every glyph. Its cascade flags govern its own
// setters, but it answers "no cascade" to children asking, so glyphs take
// their colour only from what the label pushes to them.
//
// A font file that gives no configuration, whose atlas image cannot be
// loaded or whose glyphs reach outside that image makes no label (logged).
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/render/LabelProtocol.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/RGBAProtocol.h"

namespace engine {

class BMFontConfiguration;
class Sprite;

enum LabelAlignment : int32_t {
    LabelAlignmentLeft = 0,
    LabelAlignmentCenter = 1,
    LabelAlignmentRight = 2,
};

class LabelBMFont : public SpriteBatchNode, public LabelProtocol, public RGBAProtocol {
public:
    LabelBMFont();
    ~LabelBMFont() override;

    static LabelBMFont* createFromText(const char* text, const std::string& fontFile);
    // Autoreleased and left-aligned, or null (logged) when the font gives no
    // label. The atlas texture is asked for nearest filtering.
    static LabelBMFont* createWithWidth(const char* text, const std::string& fontFile, float lineWidth,
                                        const Point& imageOffset);

    // A label without a font.
    bool init() override;
    bool initWithText(const char* text, const std::string& fontFile, float lineWidth, const Point& imageOffset);

    // Lays out a text; with `update` it becomes the initial text and the
    // label wraps and aligns it, without it only the displayed text changes.
    virtual void setUtf16Text(const std::u16string& text, bool update);
    virtual void setText(const char* text, bool update);
    virtual void setTextPlain(const char* text);
    // Lays the initial text out again, wrapped and aligned.
    virtual void relayout();
    virtual void setAlignment(LabelAlignment alignment);
    // In points; wrapping only when above 0.
    virtual void setLineWidth(float width);
    virtual void setBreakWithoutSpaces(bool breakWithoutSpaces);

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setAnchorPoint(const Point& anchor) override;

    void setLabelText(const std::string& text) override;
    const std::string& getLabelText() const override { return initialUtf8Text_; }

    void setColor(const RgbColor& color) override;
    RgbColor getColor() const override { return realColor_; }
    RgbColor getDisplayedColor() const override { return displayedColor_; }
    uint8_t getDisplayedOpacity() const override { return displayedOpacity_; }
    uint8_t getOpacity() const override { return realOpacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifiesColor(bool modifies) override;
    bool opacityModifiesColor() const override { return opacityModifiesColor_; }
    // Always false: children never pull colour from the label.
    bool cascadesColor() const override { return false; }
    void setCascadesColor(bool cascades) override { cascadeColor_ = cascades; }
    void updateDisplayedColor(const RgbColor& parentColor) override;
    // Always false: children never pull opacity from the label.
    bool cascadesOpacity() const override { return false; }
    void setCascadesOpacity(bool cascades) override { cascadeOpacity_ = cascades; }
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // The kerning between two characters in pixels; 0 without a pair.
    int32_t kerningAmount(char16_t previous, char16_t current) const;

    LabelAlignment getAlignment() const { return alignment_; }
    float getLineWidth() const { return lineWidth_; }
    bool breaksWithoutSpaces() const { return breakWithoutSpaces_; }
    const std::u16string& getDisplayedText() const { return displayedText_; }
    const std::u16string& getInitialText() const { return initialText_; }
    const std::string& getFontFile() const { return fontFile_; }
    BMFontConfiguration* getConfiguration() const { return configuration_; }
    // The glyph sprite of a character index, or null.
    Sprite* glyphAt(int32_t index) const;

private:
    void layoutGlyphs();
    void wrapLines();
    void alignLines();
    void placeGlyphsOnPixels();

    BMFontConfiguration* configuration_ = nullptr;
    std::u16string displayedText_;
    std::string fontFile_;
    std::u16string initialText_;
    std::string initialUtf8Text_;
    LabelAlignment alignment_ = LabelAlignmentCenter;
    float lineWidth_ = -1.0f;
    bool breakWithoutSpaces_ = false;
    Point imageOffset_;
    uint8_t displayedOpacity_ = 255;
    uint8_t realOpacity_ = 255;
    RgbColor displayedColor_ = colorWhite;
    RgbColor realColor_ = colorWhite;
    bool cascadeColor_ = true;
    bool cascadeOpacity_ = true;
    bool opacityModifiesColor_ = false;
};

// Formats into a buffer of `bufferSize` bytes (a longer result is cut to
// fit) and sets it as the label's text. Nothing for a null label.
void setLabelStringFormatted(LabelBMFont* label, std::size_t bufferSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace engine
