#pragma once
// Where a frame's drawing goes: a bench-only replay of a post-processed
// scene's visit that finishes the GL work after each child (and after each
// child of the nodes it descends into) and adds the time to a row named for
// the child's path of node types and z. With llvmpipe rasterizing on the
// calling thread (LP_NUM_THREADS=0) a row is that node's whole drawing cost.
// Rows of many like nodes (sprites of one parent) add up into one.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}
namespace game {
class AAScene;
class TexturedLayer;
}

namespace bench_passes {

class PassTimes {
public:
    // Starts a timed stretch of work that is not a node (a tick); the GL
    // queue is finished first.
    void begin();
    // Finishes the GL work and adds the time since begin to the row.
    void end(const std::string& row);
    // As end, the time split: each part's seconds to its own row, the rest
    // to `row`.
    void end(const std::string& row, const std::vector<std::pair<std::string, double>>& parts);

    // The scene drawn as AAScene::visit draws it, timed per node down to
    // `depth` levels below the scene.
    void visitScene(game::AAScene& scene, int depth);

    // Rows in ms per frame over `frames` frames, slowest first, on stderr.
    void print(const char* title, int frames) const;

private:
    void visitTimed(engine::Node& node, const std::string& path, int depth);
    void visitChildren(engine::Node& node, const std::string& path, int depth);
    // An interface layer: each child it draws into its texture gets a row
    // (followed further down to `depth`), the rest of its visit one more.
    void visitLayer(game::TexturedLayer& layer, const std::string& row, int depth);

    std::map<std::string, double> seconds_;
    double started_ = 0.0;
};

}  // namespace bench_passes
