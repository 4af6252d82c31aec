#pragma once
// What a laser turret shows of its beam in the battle layer: the beam picture
// "laser_beam_middle_white.png" stretched from the turret to the beam's end
// and drawn with additive light through the beam program ("BlurGlow.vsh" with
// "beam_shader.fsh") at z 200; the glow at the beam's end and the second glow
// of a hit ("beam_hit_glow.png", z 1005); and the sparks of
// "laser_hit_emitter_2.plist" at the point of impact, in a particle batch of
// their own. The turret works out every frame's geometry (BeamFrame); the view
// only places its nodes.
//
// The view keeps a reference to each of its nodes, so it may go before or
// after the layer. A battle without the effect sheet's frames (a headless
// one) gets no view. Main thread only, with the GL context current.

#include <array>
#include <memory>

#include "engine/base/Geometry.h"

namespace engine {
class GLProgram;
class Node;
class ParticleBatchNode;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

namespace game {

// One frame of a beam in battle-layer coordinates.
struct BeamFrame {
    engine::Point origin;
    engine::Point end;
    // The beam's drawn thickness in battle units.
    float thickness = 0.0f;
    // Scale of the glow at the end.
    float glowScale = 0.0f;
    // A hit shows the impact glow at this scale and the sparks.
    bool hit = false;
    float impactScale = 0.0f;
};

class LaserBeamView {
public:
    static constexpr int beamZOrder = 200;
    static constexpr int glowZOrder = 1005;
    // Where the sparks wait while nothing is hit: far off the map.
    static constexpr float parkedX = -5.0e7f;
    static constexpr float parkedY = -5.0e6f;
    // Particle scale of the sparks.
    static constexpr float sparkScale = 6.0f;

    // The shader's beam colour: orange-red for an automatic laser, green for
    // a commanded one.
    static std::array<float, 3> beamColour(bool commanded);
    // The beam program with its colour set (autoreleased); null (logged)
    // when the shader files are missing or do not build.
    static engine::GLProgram* createBeamProgram(bool commanded);
    // Null when the beam picture is not among the loaded sprite frames.
    static std::unique_ptr<LaserBeamView> create(engine::Node& layer, bool commanded);

    ~LaserBeamView();
    LaserBeamView(const LaserBeamView&) = delete;
    LaserBeamView& operator=(const LaserBeamView&) = delete;

    // The shader's clock, pulse and the beam length ("beam_lenght": the
    // distance to the hit point, -1 without a hit).
    void setShaderValues(float time, float noise, float beamLength);
    void show(const BeamFrame& frame);
    // Beam and glows scaled to 0, sparks stopped and parked off the map.
    void collapse();
    // A disabled laser: the beam scaled to 0, both glows transparent.
    void cut();
    // The owner is gone: beam and end glow hidden.
    void hide();

    engine::Sprite* beamSprite() const { return beam_; }
    engine::Sprite* hitGlow() const { return hitGlow_; }
    engine::Sprite* impactGlow() const { return impactGlow_; }
    engine::ParticleSystemQuad* sparks() const { return sparks_; }

private:
    LaserBeamView() = default;
    void park();

    engine::Sprite* beam_ = nullptr;
    engine::Sprite* hitGlow_ = nullptr;
    engine::Sprite* impactGlow_ = nullptr;
    engine::ParticleBatchNode* sparkBatch_ = nullptr;
    engine::ParticleSystemQuad* sparks_ = nullptr;
    engine::GLProgram* program_ = nullptr;
    float sparkRate_ = 0.0f;
};

}  // namespace game
