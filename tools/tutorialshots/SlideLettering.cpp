/*
 * Draws a slide's notes onto its picture, from reading the bitmap fonts to painting the letters.
 * letterSlide is the main path: annotation plates with their pointers come first, then the
 * pointers of the ordinary notes, then their boxes and words, so boxes cover the pointers that
 * pass beneath them. Text is split into pieces and laid out in lines by layOut, which both the
 * measuring in noteBox and the drawing call with the same font and wrap width; that keeps the
 * words inside their box. Fonts must be loaded beforehand, and positions are picture pixels with y
 * down.
 */
#include "SlideLettering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/platform/SafeFile.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Image.h"

namespace tutorialshots {

namespace {

const guiart::Color words{0.93f, 0.98f, 1.0f, 1.0f};
const guiart::Color hintGreen{0.0f, 1.0f, 0.0f, 1.0f};
const guiart::Color cyan{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 1.0f};
const guiart::Color panelBlue{0.0f, 68.0f / 255.0f, 117.0f / 255.0f, 1.0f};
const guiart::Color boxFill{0.0f, 0.08f, 0.14f, 0.9f};
const guiart::Color shade{0.0f, 0.0f, 0.0f, 0.6f};

constexpr float padX = 8.0f;
constexpr float padY = 5.0f;
constexpr float lineGap = 3.0f;
// The padding lies inside a key cap's outline, the margin outside it, where it keeps the cap clear
// of its neighbours.
constexpr float capPad = 4.0f;
constexpr float capMargin = 2.0f;
constexpr float corner = 5.0f;
constexpr float arrowLength = 11.0f;
constexpr float arrowHalfWidth = 5.5f;

// A run of text with one kind and one colour. A Break carries no text; a Space carries one blank,
// so the font decides its width.
struct Piece {
    enum Kind { Word, Cap, Space, Break } kind = Word;
    std::string text;
    bool green = false;
};

// The words cut into words, key caps, spaces and line breaks.
std::vector<Piece> piecesOf(const std::string& text) {
    // For example, "Press [F] now" becomes the word Press, a space, the cap F, a space and the
    // word now. Stars are dropped and turn green on or off, also in the middle of a word.
    std::vector<Piece> pieces;
    bool green = false;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) {
            pieces.push_back({Piece::Word, word, green});
            word.clear();
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '*') {
            // The word so far must go out before the colour turns, or it would take the colour of
            // what follows.
            flush();
            green = !green;
        } else if (c == '[') {
            const std::size_t end = text.find(']', i);
            if (end == std::string::npos) {
                // A bracket that is never closed is kept as an ordinary letter.
                word += c;
                continue;
            }
            flush();
            // Everything up to the closing bracket is taken as it stands, so stars, spaces and
            // line breaks inside a cap have no special meaning.
            pieces.push_back({Piece::Cap, text.substr(i + 1, end - i - 1), green});
            // Stops on the closing bracket; the loop's own step then moves past it.
            i = end;
        } else if (c == ' ') {
            flush();
            pieces.push_back({Piece::Space, " ", green});
        } else if (c == '\n') {
            flush();
            pieces.push_back({Piece::Break, "", green});
        } else {
            word += c;
        }
    }
    flush();
    return pieces;
}

// A piece with its place in the text: x counts from the start of its line, without the box's
// padding.
struct Placed {
    Piece piece;
    float x = 0.0f;
    int line = 0;
};

// The width is that of the widest line. Even an empty text counts as one line.
struct Layout {
    std::vector<Placed> placed;
    float width = 0.0f;
    int lines = 1;
};

float pieceWidth(const Piece& piece, const BitmapFont& font) {
    const float run = static_cast<float>(font.advance(piece.text));
    // A cap needs 2 * 4 + 2 * 2 = 12 pixels more than its letters.
    return piece.kind == Piece::Cap ? run + 2.0f * capPad + 2.0f * capMargin : run;
}

Layout layOut(const std::string& text, const BitmapFont& font, float wrapWidth) {
    Layout layout;
    float x = 0.0f;
    int line = 0;
    std::vector<float> lineWidths{0.0f};
    const std::vector<Piece> pieces = piecesOf(text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.kind == Piece::Break) {
            x = 0.0f;
            lineWidths.push_back(0.0f);
            ++line;
            continue;
        }
        if (piece.kind == Piece::Space) {
            // Blanks at the start of a line are dropped. Others move x but not the line's recorded
            // width, so trailing blanks do not widen the box.
            if (x > 0.0f) {
                x += pieceWidth(piece, font);
            }
            continue;
        }
        // A word and the caps or words glued to it wrap together.
        float glued = pieceWidth(piece, font);
        for (std::size_t j = i + 1;
             j < pieces.size() && (pieces[j].kind == Piece::Word || pieces[j].kind == Piece::Cap); ++j) {
            glued += pieceWidth(pieces[j], font);
        }
        // Wrapping is decided at the first piece of a run only. Deciding again at later pieces
        // could part a key cap from the comma that follows it.
        const bool startsRun = i == 0 || pieces[i - 1].kind == Piece::Space || pieces[i - 1].kind == Piece::Break;
        if (startsRun && wrapWidth > 0.0f && x > 0.0f && x + glued > wrapWidth) {
            x = 0.0f;
            lineWidths.push_back(0.0f);
            ++line;
        }
        layout.placed.push_back({piece, x, line});
        x += pieceWidth(piece, font);
        // Set, not added: x is already the right edge of the last visible piece.
        lineWidths.back() = x;
    }
    layout.lines = line + 1;
    // The list starts with one entry and only grows, so there is always a largest element to read.
    layout.width = *std::max_element(lineWidths.begin(), lineWidths.end());
    return layout;
}

float lineStep(const BitmapFont& font) {
    // Includes the gap below the line; noteBox takes the last gap off again.
    return static_cast<float>(font.lineHeight()) + lineGap;
}

const BitmapFont& fontOf(const SlideNote& note, const NoteFonts& fonts) {
    return note.large ? fonts.large : fonts.regular;
}

// A shape painted over a part of the picture only, tile by tile, skipping
// the tiles the shape cannot reach (whole-picture paints cost a distance per
// pixel). The shapes' distances are true distances, so a tile whose middle
// lies farther from the shape than its half diagonal holds none of it.
void paintWithin(guiart::Canvas& picture, const Box& area, const guiart::Distance& shape, const guiart::Color& color) {
    constexpr int tile = 24;
    // Half the diagonal of a tile of 24 is about 17, while this gives 20. The 3 pixels to spare
    // keep tiles that the shape's soft edge just touches.
    const float reach = static_cast<float>(tile) * 0.75f + 2.0f;
    // Clipping to the picture means an area wholly outside it leaves the loops with nothing to do.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int x1 = std::min(picture.width(), static_cast<int>(std::ceil(area.right())));
    const int y1 = std::min(picture.height(), static_cast<int>(std::ceil(area.bottom())));
    for (int ty = y0; ty < y1; ty += tile) {
        for (int tx = x0; tx < x1; tx += tile) {
            const int w = std::min(tile, x1 - tx);
            const int h = std::min(tile, y1 - ty);
            const auto left = static_cast<float>(tx);
            const auto top = static_cast<float>(ty);
            if (shape(left + static_cast<float>(w) / 2.0f, top + static_cast<float>(h) / 2.0f) > reach) {
                continue;
            }
            guiart::Canvas part(w, h);
            // The tile counts from its own corner, so that corner is added back before the shape
            // is asked; without it each tile would show the same piece of the shape.
            part.paint([&shape, left, top](float x, float y) { return shape(x + left, y + top); }, color);
            picture.drawOver(part, tx, ty);
        }
    }
}

guiart::Distance chamfered(const Box& box, float cut) {
    const float l = box.x;
    const float t = box.y;
    const float r = box.right();
    const float b = box.bottom();
    // Two corners are cut, top left and bottom right; the other two stay square.
    return guiart::polygon({{l + cut, t}, {r, t}, {r, b - cut}, {r - cut, b}, {l, b}, {l, t + cut}});
}

Box grown(const Box& box, float by) {
    return Box{box.x - by, box.y - by, box.width + 2.0f * by, box.height + 2.0f * by};
}

// The point of the box's rim nearest to `to`.
std::pair<float, float> rimPoint(const Box& box, float tx, float ty) {
    // A target inside the box comes back unchanged, which gives drawPointer a length of 0 and so
    // no arrow.
    const float cx = std::clamp(tx, box.x, box.right());
    const float cy = std::clamp(ty, box.y, box.bottom());
    return {cx, cy};
}

void drawPointer(guiart::Canvas& picture, const Box& from, float tx, float ty, const guiart::Color& color) {
    const auto [sx, sy] = rimPoint(from, tx, ty);
    const float dx = tx - sx;
    const float dy = ty - sy;
    const float length = std::hypot(dx, dy);
    // Below 11 + 4 = 15 pixels there is no room for the head and a piece of line. Leaving here
    // also keeps a zero length out of the divisions that follow.
    if (length < arrowLength + 4.0f) {
        return;
    }
    const float ux = dx / length;
    const float uy = dy / length;
    // The arrow's tip stops just short of the thing it shows.
    const float tipX = tx - ux * 3.0f;
    const float tipY = ty - uy * 3.0f;
    // For a pointer from (100, 50) to (140, 50), the tip lies at x 137 and the base of the head at
    // 126.
    const float baseX = tipX - ux * arrowLength;
    const float baseY = tipY - uy * arrowLength;
    // The line runs one pixel into the head, so no gap shows where they meet.
    const guiart::Distance line = guiart::capsule(sx, sy, baseX + ux, baseY + uy, 1.2f);
    // (-uy, ux) is the direction turned by a right angle, which puts the two base corners 5.5
    // pixels to either side of the line.
    const guiart::Distance head = guiart::polygon({{tipX, tipY},
                                                   {baseX - uy * arrowHalfWidth, baseY + ux * arrowHalfWidth},
                                                   {baseX + uy * arrowHalfWidth, baseY - ux * arrowHalfWidth}});
    const guiart::Distance pointer = guiart::unite(line, head);
    // The margin of 16 leaves room for the head's corners and the shade, which would be clipped on
    // a level or upright pointer.
    const Box area{std::min(sx, tx) - 16.0f, std::min(sy, ty) - 16.0f, std::fabs(dx) + 32.0f, std::fabs(dy) + 32.0f};
    // The shade is painted before the colour, so it remains as a dark rim around the arrow.
    paintWithin(picture, area, guiart::outlineOf(pointer, 1.6f), shade);
    paintWithin(picture, area, pointer, color);
}

}  // namespace

bool Box::overlaps(const Box& other) const {
    // The comparisons are strict: boxes that merely share an edge do not overlap.
    return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
}

// Reads the metrics from the font's text and the letter shapes from its page. Metrics are replaced
// before the page is read, so after a false result the font may hold new metrics without their
// page and must not be drawn with.
bool BitmapFont::load(const std::string& fntPath) {
    std::string text;
    if (!engine::readWholeFile(fntPath, text)) {
        std::fprintf(stderr, "tutorial_shots: cannot read the font %s\n", fntPath.c_str());
        return false;
    }
    engine::BMFontConfiguration* configuration = engine::BMFontConfiguration::createFromText(text, fntPath);
    if (configuration == nullptr) {
        std::fprintf(stderr, "tutorial_shots: cannot use the font %s\n", fntPath.c_str());
        return false;
    }
    lineHeight_ = configuration->getLineHeight();
    glyphs_.clear();
    for (const auto& [id, glyph] : configuration->getGlyphs()) {
        glyphs_[id] = Glyph{static_cast<int>(glyph.x),
                            static_cast<int>(glyph.y),
                            static_cast<int>(glyph.width),
                            static_cast<int>(glyph.height),
                            glyph.xOffset,
                            glyph.yOffset,
                            glyph.xAdvance};
    }
    kerning_.clear();
    for (const auto& [first, glyph] : glyphs_) {
        // Asks for every ordered pair of glyphs and keeps the amounts that are not 0. The cost
        // grows with the square of the glyph count but is paid once, and a pair missing from the
        // map later simply means no kerning.
        for (const auto& [second, other] : glyphs_) {
            if (const int amount = configuration->kerningAmount(first, second); amount != 0) {
                kerning_[engine::BMFontConfiguration::kerningKey(first, second)] = amount;
            }
        }
    }
    engine::Image page;
    if (!page.initWithImageFile(configuration->getAtlasFile()) || !page.hasAlpha()) {
        std::fprintf(stderr, "tutorial_shots: cannot read the font page %s\n", configuration->getAtlasFile().c_str());
        return false;
    }
    atlasWidth_ = page.getWidth();
    atlasHeight_ = page.getHeight();
    // One byte per page pixel is enough, since draw takes the colour from its caller and only the
    // coverage from the page.
    alpha_.resize(static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_));
    for (std::size_t i = 0; i < alpha_.size(); ++i) {
        // The page has four bytes per pixel with alpha last, which is why a page without alpha is
        // refused above.
        alpha_[i] = page.getData()[i * 4 + 3];
    }
    return true;
}

// Adds up steps and kerning: two letters with steps 10 and 9 and a kerning of -2 measure 17. It
// must move exactly as the pen in draw does, or boxes would not fit their words.
int BitmapFont::advance(const std::string& text) const {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte is one glyph id. The cast keeps bytes above 127 from becoming negative ids.
        const auto id = static_cast<unsigned char>(text[i]);
        const auto found = glyphs_.find(id);
        if (found == glyphs_.end()) {
            // A character the font lacks takes no room and is not drawn either.
            continue;
        }
        width += found->second.xAdvance;
        if (i + 1 < text.size()) {
            const auto kern =
                kerning_.find(engine::BMFontConfiguration::kerningKey(id, static_cast<unsigned char>(text[i + 1])));
            width += kern != kerning_.end() ? kern->second : 0;
        }
    }
    return width;
}

// x and top give the line's top-left corner, not a baseline; each glyph's own offsets place it
// from there.
void BitmapFont::draw(guiart::Canvas& canvas, int x, int top, const std::string& text,
                      const guiart::Color& color) const {
    int pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto id = static_cast<unsigned char>(text[i]);
        const auto found = glyphs_.find(id);
        if (found == glyphs_.end()) {
            continue;
        }
        const Glyph& g = found->second;
        // Glyphs without pixels, such as a blank may be, still move the pen below.
        if (g.width > 0 && g.height > 0) {
            guiart::Canvas glyph(g.width, g.height);
            glyph.paintField([&](float fx, float fy) {
                // Clamping keeps a glyph rectangle that reaches past the page from reading outside
                // the alpha bytes.
                const int ax = std::clamp(g.x + static_cast<int>(fx), 0, atlasWidth_ - 1);
                const int ay = std::clamp(g.y + static_cast<int>(fy), 0, atlasHeight_ - 1);
                const float a = alpha_[static_cast<std::size_t>(ay) * static_cast<std::size_t>(atlasWidth_) +
                                       static_cast<std::size_t>(ax)] /
                                255.0f;
                return guiart::Color{color.r, color.g, color.b, color.a * a};
            });
            canvas.drawOver(glyph, pen + g.xOffset, top + g.yOffset);
        }
        pen += g.xAdvance;
        if (i + 1 < text.size()) {
            const auto kern =
                kerning_.find(engine::BMFontConfiguration::kerningKey(id, static_cast<unsigned char>(text[i + 1])));
            pen += kern != kerning_.end() ? kern->second : 0;
        }
    }
}

bool NoteFonts::load(const std::string& assets, float scale) {
    // The scale does not resize anything, it chooses the files. Going by the numbers in their
    // names, 19 and 24 shown at 0.8 come to about 15 and 19, close to the 16 and 19 used at full
    // size.
    const bool battle = scale < 1.0f;
    return regular.load(assets + (battle ? "/futurism_19p.fnt" : "/futurism_16p.fnt")) &&
           large.load(assets + (battle ? "/futurism_24p.fnt" : "/futurism_19p.fnt"));
}

Box noteBox(const SlideNote& note, const NoteFonts& fonts) {
    const BitmapFont& font = fontOf(note, fonts);
    const Layout layout = layOut(note.text, font, note.width);
    Box box;
    box.width = std::ceil(layout.width + 2.0f * padX);
    box.height = std::ceil(static_cast<float>(layout.lines) * lineStep(font) - lineGap + 2.0f * padY);
    // The note's y is the top of the box for every alignment; only x changes its meaning.
    box.y = note.y;
    switch (note.align) {
        case NoteAlign::Left:
            box.x = note.x;
            break;
        case NoteAlign::Centre:
            // Halving an odd width leaves half a pixel, so the edge is rounded to a whole one.
            box.x = std::round(note.x - box.width / 2.0f);
            break;
        case NoteAlign::Right:
            // Here the note's x is the right edge.
            box.x = note.x - box.width;
            break;
    }
    return box;
}

std::vector<Box> letterSlide(guiart::Canvas& picture, const SlideText& slide, const NoteFonts& fonts,
                             const Places& places, const std::vector<Box>& annotationBoxes,
                             const std::vector<guiart::Color>& annotationColors, std::string& problems) {
    // Finds the point a target means. Without a name its own coordinates count; with one, the
    // named place plus the offset. An unknown name leaves x and y untouched and adds a line to the
    // problems, which fails the slide in finishSlide.
    auto resolve = [&](const NoteTarget& target, float& x, float& y) {
        if (target.name.empty()) {
            x = target.x;
            y = target.y;
            return true;
        }
        const auto found = places.find(target.name);
        if (found == places.end()) {
            problems += slide.name + ": no place \"" + target.name + "\" on the screen\n";
            return false;
        }
        x = found->second.first + target.offsetX;
        y = found->second.second + target.offsetY;
        return true;
    };
    // The note's pointer tip; a ring through it first when the note traces one.
    auto targetOf = [&](const SlideNote& note, float& x, float& y, const guiart::Color& color) {
        // False means no pointer: the note has no target, or its place is unknown. A ring centre
        // that cannot be resolved is reported too, but the pointer is still drawn.
        if (!note.target || !resolve(*note.target, x, y)) {
            return false;
        }
        float cx = 0.0f;
        float cy = 0.0f;
        if (note.ringCentre && resolve(*note.ringCentre, cx, cy)) {
            // The ring passes through the pointer's target: a centre at (100, 100) and a target at
            // (130, 140) give a radius of 50.
            const float radius = std::hypot(x - cx, y - cy);
            const Box area{cx - radius - 4.0f, cy - radius - 4.0f, 2.0f * radius + 8.0f, 2.0f * radius + 8.0f};
            const guiart::Distance circle = guiart::ring(cx, cy, radius, 1.0f);
            paintWithin(picture, area, guiart::outlineOf(circle, 1.2f), shade);
            paintWithin(picture, area, circle, guiart::Color{color.r, color.g, color.b, 0.8f});
        }
        return true;
    };

    // The panel's annotations: a dark plate under each, its pointer in its colour.
    for (const SlideNote& note : slide.notes) {
        // A negative number marks an ordinary note, left to the loops below. Other values are an
        // index into the annotation boxes.
        if (note.annotation < 0) {
            continue;
        }
        const auto index = static_cast<std::size_t>(note.annotation);
        if (index >= annotationBoxes.size()) {
            problems += slide.name + ": the slide has no annotation " + std::to_string(note.annotation) + "\n";
            continue;
        }
        // The label's box plus 4 pixels all round. The plate carries no text here, because the
        // panel draws the label itself, and the pointer starts at the plate's rim.
        const Box plate = grown(annotationBoxes[index], 4.0f);
        paintWithin(picture, grown(plate, 2.0f),
                    guiart::roundedBox(plate.x + plate.width / 2.0f, plate.y + plate.height / 2.0f, plate.width / 2.0f,
                                       plate.height / 2.0f, 4.0f),
                    shade);
        // Falls back to green when fewer colours than boxes were given.
        const guiart::Color color = index < annotationColors.size() ? annotationColors[index] : hintGreen;
        float tx = 0.0f;
        float ty = 0.0f;
        if (targetOf(note, tx, ty, color)) {
            drawPointer(picture, plate, tx, ty, color);
        }
    }

    std::vector<Box> written;
    // All pointers of the ordinary notes are drawn before the first box. In a single loop, a later
    // note's pointer could run across the words of an earlier one.
    for (const SlideNote& note : slide.notes) {
        if (note.annotation >= 0) {
            continue;
        }
        const Box box = noteBox(note, fonts);
        float tx = 0.0f;
        float ty = 0.0f;
        if (targetOf(note, tx, ty, hintGreen)) {
            drawPointer(picture, box, tx, ty, hintGreen);
        }
        written.push_back(box);
    }
    // n walks all notes while w counts the ordinary ones, because annotation notes have no entry
    // in written. If the first note is an annotation, note 1 takes box 0. The skip here must match
    // the one in the loop above.
    for (std::size_t n = 0, w = 0; n < slide.notes.size(); ++n) {
        const SlideNote& note = slide.notes[n];
        if (note.annotation >= 0) {
            continue;
        }
        const Box& box = written[w++];
        const guiart::Distance outline =
            chamfered(Box{box.x + 0.5f, box.y + 0.5f, box.width - 1.0f, box.height - 1.0f}, corner);
        // The fill comes before the rim, which would otherwise be darkened by it.
        paintWithin(picture, grown(box, 2.0f), outline, boxFill);
        paintWithin(picture, grown(box, 2.0f), guiart::outlineOf(outline, 0.75f), cyan);

        const BitmapFont& font = fontOf(note, fonts);
        // The same text, font and width as in noteBox, so the lines break where the box was
        // measured for.
        const Layout layout = layOut(note.text, font, note.width);
        const float step = lineStep(font);
        for (const Placed& placed : layout.placed) {
            const float left = box.x + padX + placed.x;
            const float top = box.y + padY + static_cast<float>(placed.line) * step;
            const guiart::Color& color = placed.piece.green ? hintGreen : words;
            if (placed.piece.kind == Piece::Cap) {
                // The cap leaves its margin free on both sides: letters 10 wide make a piece of 22
                // and a cap of 18, with the letters starting 4 inside it. It reaches one pixel
                // above and below the line.
                const Box cap{left + capMargin, top - 1.0f, pieceWidth(placed.piece, font) - 2.0f * capMargin,
                              static_cast<float>(font.lineHeight()) + 2.0f};
                const guiart::Distance shape = guiart::roundedBox(cap.x + cap.width / 2.0f, cap.y + cap.height / 2.0f,
                                                                  cap.width / 2.0f, cap.height / 2.0f, 3.0f);
                paintWithin(picture, grown(cap, 2.0f), shape, panelBlue);
                paintWithin(picture, grown(cap, 2.0f), guiart::outlineOf(shape, 0.6f), cyan);
                // The font is drawn at whole pixels, so the fractions are cut off and the glyphs
                // are not resampled.
                font.draw(picture, static_cast<int>(cap.x + capPad), static_cast<int>(top), placed.piece.text, color);
            } else {
                font.draw(picture, static_cast<int>(left), static_cast<int>(top), placed.piece.text, color);
            }
        }
    }
    // One box per ordinary note, in the notes' order, also when its pointer could not be placed.
    return written;
}

// The share of a box's pixels that the lettering altered, from 0 to 1. Both pictures must have the
// same size, as the limits come from the bare one alone.
float changedShare(const guiart::Canvas& bare, const guiart::Canvas& lettered, const Box& box) {
    int changed = 0;
    int all = 0;
    // The box is clipped to the picture, so parts that stick out are not counted as unchanged.
    const int top = std::max(0, static_cast<int>(box.y));
    const int bottom = std::min(bare.height(), static_cast<int>(box.bottom()));
    const int left = std::max(0, static_cast<int>(box.x));
    const int right = std::min(bare.width(), static_cast<int>(box.right()));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const guiart::Color a = bare.at(x, y);
            const guiart::Color b = lettered.at(x, y);
            // The channel that changed most decides, and alpha is not compared. A change of 0.02
            // is about 5 steps of 255 and does not count; more than 6 does.
            const float difference = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            changed += difference > 6.0f / 255.0f ? 1 : 0;
            ++all;
        }
    }
    // A box with no pixel inside the picture gives 0, which avoids the division and counts as
    // unchanged.
    return all > 0 ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f;
}

}  // namespace tutorialshots
