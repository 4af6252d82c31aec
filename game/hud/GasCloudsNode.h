#pragma once
// GasCloudsNode paints the coloured nebula behind the star fields of the
// battle, score and end screens and of the menu background. Three layers of
// cloud sprites slowly turn; each layer is drawn additively into one colour
// channel of a render texture covering the screen at half its size (the
// clouds are soft; a quarter of the fill; the battle's at a quarter of its
// size, cloudsScale) (the first layer into red, the
// second into green, the third into blue: the cloud images are grey, so a
// channel holds exactly what a texture of the layer's own would hold in
// each), and the node draws that texture through the fog program
// ("BlurGlow.vsh" + "game_bg_fog.fsh") in one full-screen pass, which tints
// each layer with its gas colour, masks it with its blurred cloud image
// ("gas_cloud_<layer>_blurred.png"; the three images' coverage is packed
// into the red, green and blue of one texture on unit 3) and adds the three. The third layer holds ten small clouds
// ("cloud_small_1.png") that drift with the camera at two parallax rates and wrap round the screen; the first two
// ("blend_test_2.png", twenty clouds each) only turn.
//
// With keptFogSeconds above 0 (the menus and the score screen, where the fog
// is the first thing drawn over an opaque black target), the fog is not run
// every frame: it is drawn into two kept pictures for two instants of the
// clouds' clock at most that far apart (the later one ahead of the clock,
// their turn being known), and each frame shows the two mixed by where the
// clock stands between them, in one plain full-screen pass (FogKeySchedule.h).
// The turning is interpolated, not stepped; the clouds' soft edges move a few
// points between the instants, so the mixed picture stays within a few levels
// of the fog run at that instant. Over an opaque black bottom
// (keptFogOverBlack) the pass writes without blending. A camera scroll (the
// drifting layer moved) draws that frame the old way and the pictures again
// at the next still frame; so does a change of colour. With keptFogHalfSize
// (the menus and the score screen) the pictures are drawn at half the
// screen's size (a quarter of the fog pass's fill each), mixed at that size
// each frame and shown scaled up in one plain full-screen pass: the fog is
// soft, and shown so it stays within a few levels of the fog run at full
// size.
//
// With driftDrawnLive as well (the battle, whose camera pans often), the kept
// pictures hold only the two layers that turn in place, drawn at half the
// screen's size (the fog is soft: its sums are held at half size already),
// and the drifting layer's fog is run every frame into a half-size target of
// its own, only in the boxes its ten clouds cover; a half-size pass then
// mixes the two pictures and adds the drift, and the node shows that scaled
// up in one plain full-screen pass, written over the black
// ("game_bg_fog_mix_drift.fsh"). A layer whose sum is zero adds no light, so
// the parts add up to the fog of all three (over black the light stops at
// white either way); a scroll keeps the pictures. The half-size fog shown
// scaled up stays within a few levels of the fog run at full size.
// With driftKept too, the drifting layer is run live only on a frame the
// camera scrolled: while it stands still the layer only turns, and its fog is
// kept in two half-size pictures of its own, drawn (in its clouds' boxes) for
// the same two instants as the turning layers' pictures and mixed by the same
// weight ("game_bg_fog_mix_kept_drift.fsh"): one drawn every
// keptFogSeconds of the clouds' clock, not every frame, decided by the clock
// as the other pictures are (the same at 5 frames a second as at 60). A
// scroll makes them stale; the next still frame draws those it shows again.
// With shownPerStep as well (the battle), the half-size mix is made again
// only when the clock enters a new keptStepSeconds step, a picture is drawn,
// or the drift ran live (a pan), and shown scaled up into a whole-screen
// picture of its own (CopiedBackdrop) at those frames only: every frame then
// copies that picture into the framebuffer, a memory copy on the software
// rasteriser where the scaled-up pass is a drawn one. Between steps the fog
// stands (it moves a level or two within one), the same at any frame rate;
// at 5 frames a second every frame is a new step.
//
// The owner calls renderClouds once per frame before the node is drawn; the
// node's draw then shows the result (light added as over black, the fog
// written premultiplied). Cloud placement, turning speeds and scales are
// drawn from the generator the creator names: the game generator by default,
// the visual stream in a battle, whose own numbers must not depend on what
// is drawn (main thread).
//
// Ownership: the node holds the layers' and the masks' textures; each layer
// holds its batch. Main thread only, with the GL context current.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/hud/FogKeySchedule.h"

namespace engine {
class GLProgram;
class RandomGenerator;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
class Texture2D;
}  // namespace engine

namespace game {

class CopiedBackdrop;
class GasCloudsNode;

// The kept-fog interval the menus' backdrop and the score screen give their
// clouds (seconds of the clouds' clock); 0 runs their fog every frame.
extern float stillFogKeptSeconds;
// Their kept pictures are drawn at half the screen's size (keptFogHalfSize);
// off keeps them at full size.
extern bool stillFogKeptAtHalfSize;

// The gas colour pair (first, second) of a background colour id 0 to 4;
// black for any other id.
std::pair<engine::RgbColor, engine::RgbColor> gasCloudColors(int32_t colorId);

struct GasCloud {
    engine::Sprite* sprite = nullptr;
    engine::Point position;
    // Degrees per second.
    float rotationSpeed = 0.0f;
};

class GasCloudLayer {
public:
    GasCloudLayer() = default;
    ~GasCloudLayer();
    GasCloudLayer(const GasCloudLayer&) = delete;
    GasCloudLayer& operator=(const GasCloudLayer&) = delete;

    int32_t index = 0;
    std::vector<GasCloud> clouds;
    engine::SpriteBatchNode* batch = nullptr;  // retained
    GasCloudsNode* owner = nullptr;
};

class GasCloudsNode : public engine::Node {
public:
    static constexpr int32_t layerCount = 3;
    // The texture unit the fog program reads the masks from.
    static constexpr uint32_t maskTextureUnit = 3;

    GasCloudsNode() = default;
    ~GasCloudsNode() override;

    // Construction and setup; null when setup fails. The generator must
    // outlive the node; null means the calling thread's game generator.
    static GasCloudsNode* create(int32_t colorId, engine::RandomGenerator* random = nullptr);
    // Builds the layers' texture and the three layers in the colours of
    // `colorId`.
    virtual bool setup(int32_t colorId);
    // Tints the layers with the colours of another id.
    void setColorId(int32_t colorId);

    // Turns every cloud by its speed x seconds x rotationSpeedFactor and
    // redraws the three layers into their channels (with the fog kept: draws
    // the kept picture that is due, if any).
    void renderClouds(float seconds);
    // The fog pass over the screen (the kept pictures mixed, when kept).
    void draw() override;
    // Moves the third layer's clouds by their parallax share of the camera
    // delta, wrapping those that leave the screen to the opposite edge.
    void scrollClouds(float dx, float dy);

    // Multiplies every cloud's turning speed (the menu background sets 2).
    float rotationSpeedFactor = 1.0f;
    // Above 0: the fog is kept in pictures this many seconds apart (see
    // above); 0 runs it every frame.
    float keptFogSeconds = 0.0f;
    // The node is drawn first over an opaque black bottom: the kept pictures
    // are opaque and drawn without blending.
    bool keptFogOverBlack = false;
    // With kept fog: the pictures are drawn and mixed at half size and shown
    // scaled up (above).
    bool keptFogHalfSize = false;
    // With kept fog over black: the drifting layer is left out of the kept
    // pictures and its fog drawn every frame, in its clouds' boxes (above).
    bool driftDrawnLive = false;
    // Set before a renderClouds by an owner that keeps what the node draws
    // in a picture of its own, drawn again once per step of the clouds'
    // clock of this many seconds (the galaxy map): that renderClouds mixes
    // the kept pictures at half size again only when the clock entered a
    // new step since the last mix, else the last mix stands. renderClouds
    // sets it back to 0 (a mix at every shown frame).
    double mixStepSecondsOnce = 0.0;
    // As mixStepSecondsOnce, with the steps of halfPictureStep (the menu's
    // backdrop); renderClouds sets it back to false.
    bool mixPerHalfPictureOnce = false;
    // With the drift apart: its fog kept in pictures of its own while the
    // camera stands still (above).
    bool driftKept = false;
    // With the drift apart and kept at half size: the fog is shown from a
    // whole-screen picture drawn once per step of the clouds' clock and
    // copied into each frame (above).
    bool shownPerStep = false;
    // How many times the whole-screen picture has been drawn so far.
    int shownPicturesDrawn() const { return shownPicturesDrawn_; }
    // The layers' texture and the half-size pictures are drawn at
    // 1/cloudsScale of the screen's size: 2 (half) or 4 (a quarter; the
    // battle's, whose clouds are soft enough to hide it: within a few levels
    // of half size). A quarter only where the screen's sides divide by four;
    // read at each renderClouds (a change makes the texture and pictures
    // again).
    float cloudsScale = 2.0f;
    // Whether the coming draw shows the kept pictures (set by renderClouds).
    bool showsKeptFog() const { return showKept_; }
    // The clouds' clock: the seconds renderClouds has been given.
    double clock() const { return clock_; }
    // The step of the clouds' clock a picture kept of them is drawn again
    // at (the menu backdrop, the score screen's, the galaxy map's): they
    // drift a level or two within it, the same at any frame rate.
    static constexpr double keptStepSeconds = 0.05;
    // The step of keptStepSeconds `clock` stands in.
    static int64_t keptStep(double clock) { return static_cast<int64_t>(std::floor(clock / keptStepSeconds)); }
    // How many kept pictures have been drawn so far.
    int keptPicturesDrawn() const { return keptPicturesDrawn_; }
    // With the fog kept: steps half as long as the pictures' interval,
    // starting with each new picture (two for each picture drawn, the second
    // once the clock has gone half the way to the later one), so that a
    // picture kept of the clouds per step (the menu's backdrop) is drawn
    // again on the frame a picture is drawn, and once between.
    int64_t halfPictureStep() const;
    // Whether a renderClouds bringing the clock to `clock` on a shown frame
    // would draw a kept picture (the clock leaving the two pictures'
    // instants); false without kept fog.
    bool keptPictureDueAt(double clock) const;
    // How many half-size mixes of them have been made so far.
    int keptMixesMade() const { return keptMixesMade_; }

    // The boxes (screen points, not overlapping) the drifting layer's fog
    // lay in at the last frame (run live or kept); empty unless the last
    // frame had it apart.
    const std::vector<engine::Rect>& driftBoxes() const { return driftBoxes_; }
    // How many kept pictures of the drifting layer have been drawn so far.
    int driftPicturesDrawn() const { return driftPicturesDrawn_; }
    // Whether the last frame showed the drifting layer's kept pictures (not
    // its fog run live).
    bool showsKeptDrift() const { return driftShownKept_; }

    // The layers' texture: red, green and blue hold the layers' summed clouds.
    engine::RenderTexture* getLayersTexture() const { return layersTexture_.get(); }
    const std::vector<std::unique_ptr<GasCloudLayer>>& getLayers() const { return layers_; }

private:
    std::unique_ptr<GasCloudLayer> createLayer(int count, int32_t index);
    // The masks' coverage packed into one texture; false (logged) when an
    // image is missing or the three differ in size.
    bool loadMasks();
    // The layers' texture at 1/scale of the screen (the kept pictures made
    // again); false when it cannot be made (the old one stays).
    bool makeLayersTexture(float scale);
    // The fog program on the layers' texture's sprite, tinted in the pair's
    // colours (the first layer takes the second colour).
    bool buildFogProgram(const std::pair<engine::RgbColor, engine::RgbColor>& colors);
    void setGasColors(const std::pair<engine::RgbColor, engine::RgbColor>& colors);

    engine::RandomGenerator& random() const;
    // The layers' clouds as they stand into their channels; only the layers
    // of `layerMask` (bit i: layer i), the other channels left at zero.
    void renderLayers(unsigned layerMask = allLayers);
    // Whether the kept pictures leave out the drifting layer.
    bool driftApart() const { return driftDrawnLive && keptFogOverBlack; }
    // Whether the kept pictures are drawn at half size.
    bool keptAtHalfSize() const { return driftApart() || keptFogHalfSize; }
    // The boxes the drifting clouds cover on screen, grown by what the
    // half-size texture's filtering spreads.
    std::vector<engine::Rect> driftingCloudBoxes() const;
    // The drifting layer's fog, its clouds turned `ahead` seconds on, into
    // `target`, in driftBoxes_.
    void renderDriftingFog(engine::RenderTexture& target, float ahead);
    // Makes the drifting layer's kept pictures and their program once; false
    // when they cannot be made (the drift then runs live).
    bool makeKeptDrift();
    // Draws the drifting layer's kept pictures the frame shows that are stale.
    void keepDriftPictures();
    // The two pictures mixed (and the drift added, when apart) into
    // composedTarget_.
    void composeKeptFog();
    // The fog from the layers' texture texel for texel into the current
    // capture (one of half the screen's size).
    void drawFogAtHalfSize();
    // The fog over what is bound, from the layers' texture.
    void drawFog();
    // Makes the kept pictures and their program once; false when they cannot
    // be made (the fog then runs every frame).
    bool makeKeptFog();
    // Draws the fog of clock instant `at` into the kept picture `slot`.
    void drawKeptPicture(int slot, double at);
    void drawKeptFog();
    // The composed fog shown from the whole-screen picture (shownPerStep);
    // false when that picture cannot be used for the bound framebuffer.
    bool showCopiedFog();

    static constexpr unsigned allLayers = 7u;

    engine::RefPtr<engine::RenderTexture> layersTexture_;
    // The layers' texture holds the screen at 1/layersScale_ of its size.
    float layersScale_ = 2.0f;
    std::vector<engine::Rect> driftBoxes_;
    // The kept pictures are at half size (keptAtHalfSize when made), and
    // this target (as large) holds the frame's fog composed from them, shown
    // scaled up ...
    bool keptHalf_ = false;
    engine::RefPtr<engine::RenderTexture> composedTarget_;
    // ... and with the drift apart (driftApart when made), this one (as
    // large) the drifting layer's fog of the frame, added as they are mixed.
    bool keptDriftApart_ = false;
    engine::RefPtr<engine::RenderTexture> driftTarget_;
    // The three layers' masks (their images' coverage) in red, green, blue.
    engine::RefPtr<engine::Texture2D> maskTexture_;
    std::vector<std::unique_ptr<GasCloudLayer>> layers_;
    engine::RandomGenerator* random_ = nullptr;

    // The clouds' clock: the seconds renderClouds has been given.
    double clock_ = 0.0;
    // The step of the clock the last mix was made in (mixStepSecondsOnce);
    // -1 after a mix made without steps.
    int64_t mixedStep_ = -1;
    bool scrolled_ = false;
    bool showKept_ = false;
    int keptPicturesDrawn_ = 0;
    int keptMixesMade_ = 0;
    bool keptFogFailed_ = false;
    FogKeySchedule schedule_{0.0};
    float scheduleInterval_ = 0.0f;
    bool scheduleOverBlack_ = false;
    bool scheduleDriftApart_ = false;
    engine::RefPtr<engine::RenderTexture> kept_[2];
    engine::RefPtr<engine::GLProgram> mixProgram_;
    int earlierSlot_ = 0;
    int laterSlot_ = 0;
    // The drifting layer's kept pictures (half size), by the same slots as
    // kept_, whether each holds its slot's instant as the clouds stand, and
    // the program that mixes all four.
    engine::RefPtr<engine::RenderTexture> driftKept_[2];
    bool driftKeptValid_[2] = {false, false};
    engine::RefPtr<engine::GLProgram> keptDriftMix_;
    bool keptDriftFailed_ = false;
    bool driftShownKept_ = false;
    int driftPicturesDrawn_ = 0;
    std::unique_ptr<CopiedBackdrop> shown_;
    int shownPicturesDrawn_ = 0;
};

}  // namespace game
