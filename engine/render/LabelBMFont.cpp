/*
 * Turns a text into positioned glyph sprites in passes that each read what the one before left. A
 * new initial text goes through setUtf16Text to relayout, which lays it out unwrapped, measures
 * those sprites to insert line feeds, lays the result out again, shifts the lines and last snaps
 * the glyphs to whole pixels. The passes meet through displayedText_, the content size and the
 * child sprites, which glyphsByTag finds by index. Setters for width, alignment, scale and anchor
 * rerun that chain, while colour and opacity changes leave the layout alone.
 */
#include "engine/render/LabelBMFont.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Utf16Text.h"
#include "engine/scene/ColorCascade.h"

namespace engine {

namespace {

constexpr char16_t lineFeed = 10;

// Glyph sprites by tag (the character index they were made for).
std::vector<Sprite*> glyphsByTag(const Node* label) {
    // The list is indexed by tag and has null gaps for line feeds and characters that never got a
    // sprite. Children that are no sprites or have a negative tag are passed over, and of two with
    // the same tag the first is kept. It is a snapshot, so sprites added later are not in it.
    std::vector<Sprite*> glyphs;
    const Array* children = label->getChildren();
    if (children == nullptr) {
        return glyphs;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        auto* sprite = dynamic_cast<Sprite*>(static_cast<Node*>(children->objectAt(i)));
        if (sprite == nullptr || sprite->getTag() < 0) {
            continue;
        }
        const auto tag = static_cast<std::size_t>(sprite->getTag());
        if (tag >= glyphs.size()) {
            glyphs.resize(tag + 1, nullptr);
        }
        if (glyphs[tag] == nullptr) {
            glyphs[tag] = sprite;
        }
    }
    return glyphs;
}

Sprite* glyphFor(const std::vector<Sprite*>& glyphs, std::size_t index) {
    return index < glyphs.size() ? glyphs[index] : nullptr;
}

// A hidden sprite is a leftover of an earlier text at this index, so measuring code must treat it
// as no glyph.
Sprite* visibleGlyphFor(const std::vector<Sprite*>& glyphs, std::size_t index) {
    Sprite* glyph = glyphFor(glyphs, index);
    return glyph != nullptr && glyph->isVisible() ? glyph : nullptr;
}

// Every glyph of the font lies on the atlas image.
bool glyphsFitImage(const BMFontConfiguration* configuration, const Texture2D* texture, const std::string& file) {
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    for (const auto& [id, glyph] : configuration->getGlyphs()) {
        // A glyph may touch the edge: x 248 with width 8 fits an image 256 pixels wide, x 249 does
        // not.
        if (glyph.x + glyph.width > wide || glyph.y + glyph.height > high) {
            logMessage("LABEL FONT GLYPH %u LIES OUTSIDE ITS IMAGE: %s", id, file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

LabelBMFont::LabelBMFont() = default;

LabelBMFont::~LabelBMFont() {
    releaseReference(configuration_);
}

LabelBMFont* LabelBMFont::createFromText(const char* text, const std::string& fontFile) {
    // A width of -1 turns wrapping off, as relayout wraps only above 0.
    return createWithWidth(text, fontFile, -1.0f, Point());
}

LabelBMFont* LabelBMFont::createWithWidth(const char* text, const std::string& fontFile, float lineWidth,
                                          const Point& imageOffset) {
    auto* label = new LabelBMFont();
    if (!label->initWithText(text, fontFile, lineWidth, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    Texture2D* texture = label->getTexture();
    // Name 0 is no texture in OpenGL, so there is nothing to set a filter on.
    if (texture != nullptr && texture->getName() != 0) {
        texture->useNearestFiltering();
    }
    return label;
}

bool LabelBMFont::init() {
    return initWithText(nullptr, std::string(), -1.0f, Point());
}

// The font is fully checked before any member changes, so a bad font file leaves the label as it
// was. An empty file name gives a label with an empty texture. The text is set last, because its
// layout reads the configuration, line width, alignment, colours and image offset.
bool LabelBMFont::initWithText(const char* text, const std::string& fontFile, float lineWidth,
                               const Point& imageOffset) {
    Texture2D* texture = nullptr;
    if (!fontFile.empty()) {
        BMFontConfiguration* configuration = BMFontConfiguration::configurationForFile(fontFile);
        if (configuration == nullptr) {
            logMessage("LABEL FONT GIVES NO CONFIGURATION: %s", fontFile.c_str());
            return false;
        }
        texture = TextureCache::instance()->addImage(configuration->getAtlasFile());
        if (texture == nullptr) {
            logMessage("LABEL FONT IMAGE COULD NOT BE LOADED: %s FOR %s", configuration->getAtlasFile().c_str(),
                       fontFile.c_str());
            return false;
        }
        if (!glyphsFitImage(configuration, texture, fontFile)) {
            return false;
        }
        // Retained before the old one is released: when the label is set up again with the same
        // font both are one object, which could otherwise be destroyed in between.
        configuration->retain();
        releaseReference(configuration_);
        configuration_ = configuration;
        fontFile_ = fontFile;
    } else {
        texture = new Texture2D();
        texture->autorelease();
    }
    if (text == nullptr) {
        text = "";
    }
    // The byte length is enough for the glyphs: valid UTF-8 never has fewer bytes than UTF-16
    // units, and the line feeds that wrapping adds get no sprite.
    if (!SpriteBatchNode::initWithTexture(texture, static_cast<uint32_t>(std::strlen(text)))) {
        return false;
    }
    lineWidth_ = lineWidth;
    alignment_ = LabelAlignmentLeft;
    displayedOpacity_ = 255;
    realOpacity_ = 255;
    displayedColor_ = colorWhite;
    realColor_ = colorWhite;
    cascadeColor_ = true;
    cascadeOpacity_ = true;
    setContentSize(Size());
    opacityModifiesColor_ = texture->hasPremultipliedAlpha();
    setAnchorPoint(Point(0.5f, 0.5f));
    imageOffset_ = imageOffset;
    setText(text, true);
    return true;
}

void LabelBMFont::setText(const char* text, bool update) {
    if (text == nullptr) {
        text = "";
    }
    // Without update the stored UTF-8 text stays, so getLabelText goes on returning the last
    // initial text.
    if (update) {
        initialUtf8Text_ = text;
    }
    setUtf16Text(utf8ToUtf16(text), update);
}

void LabelBMFont::setTextPlain(const char* text) {
    setText(text, true);
}

void LabelBMFont::setLabelText(const std::string& text) {
    setText(text.c_str(), true);
}

void LabelBMFont::setUtf16Text(const std::u16string& text, bool update) {
    // A zero unit ends the text.
    std::u16string copy = text.substr(0, text.find(char16_t{0}));
    if (update) {
        // The relayout lays the new initial text out (wrapped when a line
        // width is set) after hiding every glyph.
        initialText_ = std::move(copy);
        relayout();
        return;
    }
    displayedText_ = std::move(copy);
    // Every child is hidden first because layoutGlyphs shows only the sprites it uses; otherwise
    // the tail of a longer old text would stay on screen.
    if (Array* children = getChildren()) {
        for (Object* child : *children) {
            static_cast<Node*>(child)->setVisible(false);
        }
    }
    layoutGlyphs();
}

// The order matters. Wrapping measures the sprites of the unwrapped layout, aligning needs the
// content width of the final lines, and snapping comes last because centring can put glyphs on
// half pixels again. The calls to setUtf16Text pass false, which keeps them from coming back here.
void LabelBMFont::relayout() {
    setUtf16Text(initialText_, false);
    if (lineWidth_ > 0.0f) {
        wrapLines();
    }
    alignLines();
    placeGlyphsOnPixels();
}

// The glyph pages are drawn with nearest filtering, texel for pixel. A glyph
// whose edges fall half a pixel off the grid (an odd line height or width
// under a middle anchor, a centred line of odd width) has every pixel centre
// on a texel border, and the sampler takes the texel below: the glyph's top
// row is lost and the blank row under it drawn, so a "0" turns into a "U".
// Each glyph's lower-left corner is moved to the nearest whole pixel from the
// label's anchor, rounding every glyph the same way so the spacing holds.
void LabelBMFont::placeGlyphsOnPixels() {
    const float s = renderContentScale();
    const Point anchor = getAnchorPointInPoints();
    for (Sprite* glyph : glyphsByTag(this)) {
        if (glyph == nullptr || !glyph->isVisible()) {
            continue;
        }
        const Size& size = glyph->getContentSize();
        const Point& position = glyph->getPosition();
        // The lower-left corner relative to the anchor, in pixels. Sprite positions are taken as
        // glyph centres, hence the half size.
        const float left = (position.x - size.width / 2.0f - anchor.x) * s;
        const float bottom = (position.y - size.height / 2.0f - anchor.y) * s;
        // Halves always round up, on both sides of zero: 3.5 goes to 4 and -3.5 to -3, both moving
        // by 0.5. With std::round they would move apart. At scale 2 that shift is 0.25 points.
        const float dx = std::floor(left + 0.5f) - left;
        const float dy = std::floor(bottom + 0.5f) - bottom;
        if (dx != 0.0f || dy != 0.0f) {
            glyph->setPosition(Point(position.x + dx / s, position.y + dy / s));
        }
    }
}

int32_t LabelBMFont::kerningAmount(char16_t previous, char16_t current) const {
    if (configuration_ == nullptr || !configuration_->hasKerning()) {
        return 0;
    }
    return configuration_->kerningAmount(previous, current);
}

// The sprite found may be a hidden one left from an earlier text.
Sprite* LabelBMFont::glyphAt(int32_t index) const {
    return dynamic_cast<Sprite*>(findChildByTag(index));
}

// Works in font pixels and divides by the content scale s only when a value goes to a sprite or
// the content size. The pen starts on the top line and moves down, with y growing upwards. Sprites
// are reused by character index, so setUtf16Text must have hidden them all before.
void LabelBMFont::layoutGlyphs() {
    if (displayedText_.empty() || configuration_ == nullptr) {
        return;
    }
    const float s = renderContentScale();
    const int32_t lineHeight = configuration_->getLineHeight();
    const std::u16string& text = displayedText_;
    // A line feed at the very end opens no further line, so the last unit is not counted; the text
    // is known not to be empty here. Three lines of height 20 start the pen at 40 and end at 0.
    const auto lines = static_cast<int32_t>(1 + std::count(text.begin(), text.end() - 1, lineFeed));
    int32_t penX = 0;
    int32_t penY = lineHeight * (lines - 1);
    // 0xFFFF is a Unicode noncharacter and marks that no glyph came before.
    char16_t previous = 0xFFFF;
    int32_t longest = 0;
    float lastGlyphWidth = 0.0f;
    int32_t lastAdvance = 0;
    const std::vector<Sprite*> glyphs = glyphsByTag(this);
    Texture2D* texture = getTexture();

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == lineFeed) {
            penX = 0;
            penY -= lineHeight;
            continue;
        }
        if (!configuration_->hasCharacter(c)) {
            continue;
        }
        const int32_t kerning = kerningAmount(previous, c);
        const BMFontGlyph* glyph = configuration_->glyph(c);
        if (glyph == nullptr) {
            continue;
        }
        const Rect rect(imageOffset_.x + glyph->x / s, imageOffset_.y + glyph->y / s, glyph->width / s,
                        glyph->height / s);
        Sprite* sprite = glyphFor(glyphs, i);
        const int tag = static_cast<int>(i);
        if (sprite != nullptr) {
            sprite->setVisible(true);
        } else {
            sprite = new Sprite();
            sprite->initFromTextureAndRect(texture, rect);
            addChildWithZAndTag(sprite, tag, tag);
            // The label's child list must hold the sprite from here on, as the code keeps using it
            // after giving up its own reference.
            sprite->release();
            sprite->setOpacityModifiesColor(opacityModifiesColor_);
            // A new sprite missed the earlier colour pushes and cannot ask the label for them, so
            // it gets the current values here. Reused sprites already have them.
            sprite->updateDisplayedColor(displayedColor_);
            sprite->updateDisplayedOpacity(displayedOpacity_);
        }
        // Also needed for a reused sprite, which still shows the character an earlier text had at
        // this index.
        sprite->setTextureRectSized(rect, false, rect.size);
        // The centre of the glyph: pen 10, offset 1, kerning -1 and width 8 give x 14, or 7 points
        // at scale 2.
        const float x = static_cast<float>(penX + glyph->xOffset + kerning) + glyph->width / 2.0f;
        // The y offset counts down from the top of the line: with line height 20, offset 4, height
        // 12 and the pen at 0, the centre is at 20 - 4 - 6 = 10 and the glyph reaches from 4 to
        // 16.
        const float y = static_cast<float>(penY + lineHeight - glyph->yOffset) - rect.size.height * 0.5f * s;
        sprite->setPosition(Point(x / s, y / s));

        // Kerning moves the pen too, so the following glyphs keep their distance to this one.
        penX += glyph->xAdvance + kerning;
        previous = c;
        longest = std::max(longest, penX);
        lastGlyphWidth = glyph->width;
        lastAdvance = glyph->xAdvance;
    }
    float width = static_cast<float>(longest);
    // A last glyph wider than its advance would stick out of the content size: longest 50, width 9
    // and advance 7 give 52.
    if (lastGlyphWidth > static_cast<float>(lastAdvance)) {
        width += lastGlyphWidth - static_cast<float>(lastAdvance);
    }
    setContentSize(Size(width / s, static_cast<float>(lineHeight * lines) / s));
}

// Splits the laid-out text into words and compares each glyph's right edge with the start of its
// line. For "ab cd" with 10 wide glyphs, space included, and a line width of 35, "c" ends at 40,
// so "ab " is trimmed and ended and "cd" opens the next line. Nothing is moved here: the new text
// goes back through setUtf16Text, which lays it out from scratch.
void LabelBMFont::wrapLines() {
    // Edges are measured with the horizontal scale applied, so the line width limits the scaled
    // text; this is why setScaleX lays out again.
    const float scaleX = getScaleX();
    auto left = [scaleX](const Sprite* g) {
        return g->getPositionX() * scaleX - g->getContentSize().width * scaleX * g->getAnchorPoint().x;
    };
    // The anchor share serves for the right edge as well, which holds for a middle anchor of 0.5.
    auto right = [scaleX](const Sprite* g) {
        return g->getPositionX() * scaleX + g->getContentSize().width * scaleX * g->getAnchorPoint().x;
    };
    const std::u16string source = displayedText_;
    const std::vector<Sprite*> glyphs = glyphsByTag(this);
    std::u16string lines;
    std::u16string word;
    bool wordStarted = false;
    bool lineStarted = false;
    float wordStart = -1.0f;
    float lineStart = -1.0f;
    // Moves the pending word to the output with a line feed and resets the measuring state, so
    // that the next glyph opens both a word and a line.
    auto endLineAfterWord = [&]() {
        trimTrailingSpaces(word);
        word.push_back(lineFeed);
        lines += word;
        word.clear();
        wordStarted = false;
        lineStarted = false;
        wordStart = -1.0f;
        lineStart = -1.0f;
    };

    for (std::size_t i = 0; i < source.size(); ++i) {
        const char16_t c = source[i];
        if (c == lineFeed) {
            endLineAfterWord();
            continue;
        }
        // Characters without a glyph (spaces the font lacks, unknown ones)
        // take no room.
        const Sprite* g = visibleGlyphFor(glyphs, i);
        bool lineStartsHere = false;
        if (g != nullptr) {
            if (!wordStarted) {
                wordStart = left(g);
                wordStarted = true;
            }
            if (!lineStarted) {
                // After a word has moved down, its next glyph sets the line start to the word's
                // own start. Positions still come from the unwrapped layout: with a word starting
                // at 30, a glyph ending at 50 uses 20 of the new line.
                lineStart = wordStart;
                lineStarted = true;
                lineStartsHere = word.empty();
            }
        }
        // Spaces are taken before the width test, so a space never causes a break itself. The
        // finished word joins the output with its space, which is trimmed if the line ends there.
        if (isUnicodeSpace(c)) {
            word.push_back(c);
            lines += word;
            word.clear();
            wordStarted = false;
            wordStart = -1.0f;
            continue;
        }
        if (g == nullptr || right(g) - lineStart <= lineWidth_) {
            word.push_back(c);
            continue;
        }
        if (breakWithoutSpaces_) {
            // A glyph wider than the whole line stays on the line it starts:
            // breaking before it again would never end.
            if (lineStartsHere) {
                word.push_back(c);
                continue;
            }
            endLineAfterWord();
            // Steps back so that the same character is handled again as the first of the new line.
            // The index is at least 1 here, because a glyph at index 0 always starts its line.
            --i;
            continue;
        }
        // The word moves whole to the next line.
        word.push_back(c);
        // An output of nothing but spaces is dropped, so a too wide first word does not leave a
        // blank line above it.
        if (lines.find_first_not_of(u' ') != std::u16string::npos) {
            trimTrailingSpaces(lines);
        } else {
            lines.clear();
        }
        if (!lines.empty()) {
            lines.push_back(lineFeed);
        }
        lineStarted = false;
        lineStart = -1.0f;
    }
    lines += word;
    setUtf16Text(lines, false);
}

// Left alignment needs no work because every line is laid out from x 0. For the others each line
// is shifted as a whole, which takes the sprites and content width of the layout just done.
void LabelBMFont::alignLines() {
    if (alignment_ != LabelAlignmentCenter && alignment_ != LabelAlignmentRight) {
        return;
    }
    const std::u16string& text = displayedText_;
    const std::vector<Sprite*> glyphs = glyphsByTag(this);
    const float contentWidth = getContentSize().width;
    std::size_t before = 0;  // characters of the earlier lines
    std::size_t lineNumber = 0;
    std::size_t length = 0;
    // Runs one step past the end, so the last line is closed like those ended by a line feed.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != lineFeed) {
            ++length;
            continue;
        }
        if (length == 0) {
            ++lineNumber;
            continue;
        }
        // Line feeds take up an index too, so the earlier ones are added to the characters: in
        // "ab\ncd" the second line starts at 2 + 1 = 3.
        const std::size_t first = before + lineNumber;
        // The line ends at its last shown glyph; characters the font lacks
        // have none.
        const Sprite* last = nullptr;
        for (std::size_t m = length; m-- > 0 && last == nullptr;) {
            last = visibleGlyphFor(glyphs, first + m);
        }
        if (last != nullptr) {
            const float lineRight = last->getPositionX() + last->getContentSize().width / 2.0f;
            // With a content width of 100 and a line ending at 60, centring shifts by 50 - 30 = 20
            // and right alignment by 40.
            const float shift =
                alignment_ == LabelAlignmentCenter ? contentWidth / 2.0f - lineRight / 2.0f : contentWidth - lineRight;
            if (shift != 0.0f) {
                for (std::size_t m = 0; m < length; ++m) {
                    if (Sprite* glyph = glyphFor(glyphs, first + m)) {
                        glyph->setPosition(Point(glyph->getPositionX() + shift, glyph->getPositionY()));
                    }
                }
            }
        }
        before += length;
        ++lineNumber;
        length = 0;
    }
}

void LabelBMFont::setAlignment(LabelAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void LabelBMFont::setLineWidth(float width) {
    lineWidth_ = width;
    relayout();
}

void LabelBMFont::setBreakWithoutSpaces(bool breakWithoutSpaces) {
    breakWithoutSpaces_ = breakWithoutSpaces;
    relayout();
}

void LabelBMFont::setScaleX(float scaleX) {
    SpriteBatchNode::setScaleX(scaleX);
    relayout();
}

void LabelBMFont::setScaleY(float scaleY) {
    SpriteBatchNode::setScaleY(scaleY);
    relayout();
}

void LabelBMFont::setScale(float scale) {
    SpriteBatchNode::setScale(scale);
    relayout();
}

// An unchanged anchor returns early to save the layout. A changed one needs it, because glyphs are
// snapped to pixels relative to the anchor.
void LabelBMFont::setAnchorPoint(const Point& anchor) {
    const Point& current = getAnchorPoint();
    if (std::fabs(anchor.x - current.x) < FLT_EPSILON && std::fabs(anchor.y - current.y) < FLT_EPSILON) {
        return;
    }
    SpriteBatchNode::setAnchorPoint(anchor);
    relayout();
}

// With the cascade flag off only the two stored colours change; existing glyphs are not told,
// while sprites made later take the new displayed colour.
void LabelBMFont::setColor(const RgbColor& color) {
    realColor_ = color;
    displayedColor_ = color;
    if (cascadeColor_) {
        updateDisplayedColor(inheritedColor(this));
    }
}

// The glyphs always take the label's colour, whatever its cascade flags say.
void LabelBMFont::updateDisplayedColor(const RgbColor& parentColor) {
    displayedColor_ = scaleColor(realColor_, parentColor);
    cascadeColorToChildren(this, displayedColor_);
}

void LabelBMFont::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    displayedOpacity_ = opacity;
    if (cascadeOpacity_) {
        updateDisplayedOpacity(inheritedOpacity(this));
    }
}

// Starts from the real opacity each time, so repeated calls do not fade the label further.
void LabelBMFont::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaleColorChannel(realOpacity_, parentOpacity);
    cascadeOpacityToChildren(this, displayedOpacity_);
}

void LabelBMFont::setOpacityModifiesColor(bool modifies) {
    opacityModifiesColor_ = modifies;
    cascadeOpacityModifiesColorToChildren(this, modifies);
}

void setLabelStringFormatted(LabelBMFont* label, std::size_t bufferSize, const char* format, ...) {
    if (label == nullptr) {
        return;
    }
    // At least one byte is kept, so size 0 gives an empty text. The terminator counts: size 8 cuts
    // "FPS: 60.0" to "FPS: 60".
    std::vector<char> buffer(std::max<std::size_t>(bufferSize, 1), '\0');
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    label->setText(buffer.data(), true);
}

}  // namespace engine
