#pragma once
// The hull pictures of the strains (queens and their swarm ships) a sheet
// build drew, kept for the next build: a battle against the same queens
// (after a retreat, a lost battle, the next battle in the system) takes
// them instead of drawing each hull again, the largest part of a battle's
// loading. A picture is found by everything its drawing reads, compared
// byte by byte: the unit type, colour and outline, the children's classes
// and doors, the turrets and reactor. A queen's power lines come back with
// her picture. A build keeps only the pictures it used or drew, so the
// store holds one star system's strains at most. In low-memory mode (a
// shipped symbol stands for a queen) nothing is kept.
//
// strainPicturesKept (default on) switches the store; off, every build
// draws every hull again, as before. Main thread only.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "game/graphics/ShapeRendering.h"

namespace engine {
class Texture2D;
}

namespace game {

extern bool strainPicturesKept;

class StrainPictures {
public:
    static StrainPictures& instance();
    ~StrainPictures();
    StrainPictures(const StrainPictures&) = delete;
    StrainPictures& operator=(const StrainPictures&) = delete;

    // The key of a strain's drawing.
    static std::string keyOf(const ShapeTextureRequest& request, const StrainHull& hull);

    // A build's strains start: what the last build kept waits to be taken.
    void startBuild();
    // The strains are done: pictures the build did not take are let go.
    void finishBuild();
    // The picture under the key as a new sprite (retained for the
    // receiver), or nothing; a taken picture stays kept.
    std::optional<ShapeTexture> take(const std::string& key, engine::Point centre);
    // Keeps a drawn picture (its texture) under the key.
    void keep(const std::string& key, const ShapeTexture& texture);
    // Lets every picture go.
    void clear();
    std::size_t size() const { return kept_.size() + waiting_.size(); }

private:
    StrainPictures() = default;

    struct Kept {
        engine::Texture2D* texture = nullptr;
        std::optional<QueenPowerLines> queenLines;
    };
    static void let(std::map<std::string, Kept>& pictures);

    std::map<std::string, Kept> kept_;
    std::map<std::string, Kept> waiting_;
};

}  // namespace game
