/*
 * Walks a scene in place of its normal visit and adds the time of each step to a named row, summed
 * over frames until the report divides by their number. A scene is split into its passes, each
 * child is followed down to a given depth, and whatever is not followed is timed whole. The GPU is
 * finished before and after each measurement, so work is charged to the row that issued it. One
 * start time is shared by all begin and end pairs, so a pair must close before the walk goes
 * deeper.
 */
#include "PassTimes.h"

#include <GL/glew.h>
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/gui/AAScene.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/EffectTargets.h"
#include "game/menus/BackgroundLayer.h"

namespace bench_passes {

namespace {

double now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The demangled name is a malloc'd buffer, hence the free, which also accepts null. If demangling
// fails the raw name is used. A leading namespace is cut, so game::BackgroundLayer becomes
// BackgroundLayer.
std::string typeName(const engine::Node& node) {
    const char* raw = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && plain != nullptr ? plain : raw;
    std::free(plain);
    for (const char* prefix : {"engine::", "game::"}) {
        if (name.rfind(prefix, 0) == 0) {
            name.erase(0, std::char_traits<char>::length(prefix));
        }
    }
    return name;
}

// Nodes whose own visit does more than the plain node's: timed whole.
bool drawsItsOwnWay(engine::Node& node) {
    return dynamic_cast<engine::RenderTexture*>(&node) != nullptr ||
           dynamic_cast<engine::SpriteBatchNode*>(&node) != nullptr ||
           dynamic_cast<engine::ParticleBatchNode*>(&node) != nullptr ||
           dynamic_cast<game::TexturedLayer*>(&node) != nullptr ||
           dynamic_cast<game::BackgroundLayer*>(&node) != nullptr || dynamic_cast<game::BoxClipNode*>(&node) != nullptr;
}

engine::Node* childAt(engine::Array* children, uint32_t i) { return static_cast<engine::Node*>(children->objectAt(i)); }

}  // namespace

void PassTimes::begin() {
    glFinish();
    started_ = now();
}

void PassTimes::end(const std::string& row) {
    glFinish();
    seconds_[row] += now() - started_;
}

// Splits one measurement: with 10 ms measured and parts of 3 and 2 ms, the row itself gets 5 ms
// and the total stays 10.
void PassTimes::end(const std::string& row, const std::vector<std::pair<std::string, double>>& parts) {
    glFinish();
    double rest = now() - started_;
    for (const auto& [name, seconds] : parts) {
        seconds_[name] += seconds;
        rest -= seconds;
    }
    seconds_[row] += rest;
}

void PassTimes::visitLayer(game::TexturedLayer& layer, const std::string& row, int depth) {
    // The layer's own work (its texture's clear or copy, showing it) is
    // what its visit took beyond its children's rows.
    glFinish();
    // Kept in a local because the nested visitTimed calls overwrite started_.
    const double start = now();
    double inChildren = 0.0;
    // Children of the nodes followed below are timed there.
    bool following = false;
    // The observer is static and captures this call's locals by reference, so it has to be cleared
    // before returning. While set, it also tells visitTimed that a layer is already being
    // followed.
    game::TexturedLayer::childDrawObserver = [&](engine::Node& child, const std::function<void()>& draw) {
        if (following) {
            draw();
            return;
        }
        glFinish();
        const double childStart = now();
        if (depth > 1 && !drawsItsOwnWay(child) && child.getChildren() != nullptr &&
            child.getChildren()->count() > 0) {
            following = true;
            // visitTimed draws the child itself, so draw is not called on this branch; calling
            // both would draw it twice.
            visitTimed(child, row, depth - 1);
            following = false;
        } else {
            draw();
            glFinish();
            seconds_[row + "/" + typeName(child) + " z" + std::to_string(child.getZOrder())] += now() - childStart;
        }
        inChildren += now() - childStart;
    };
    layer.visit();
    game::TexturedLayer::childDrawObserver = nullptr;
    glFinish();
    // If the visit took 8 ms and its children 5, this row gets 3.
    seconds_[row + " (own: texture clear, copy, show)"] += now() - start - inChildren;
}

void PassTimes::visitTimed(engine::Node& node, const std::string& path, int depth) {
    // A BackgroundLayer at z 2 under "scene" becomes "scene/BackgroundLayer z2". Siblings of the
    // same type and z share a row, and their times add up.
    const std::string row = path + "/" + typeName(node) + " z" + std::to_string(node.getZOrder());
    // (A layer inside a layer is timed whole.)
    if (auto* layer = dynamic_cast<game::TexturedLayer*>(&node);
        layer != nullptr && depth > 0 && !game::TexturedLayer::childDrawObserver) {
        visitLayer(*layer, row, depth);
        return;
    }
    if (depth <= 0 || drawsItsOwnWay(node) || node.getChildren() == nullptr || node.getChildren()->count() == 0) {
        begin();
        node.visit();
        end(row);
        return;
    }
    // From here the node is walked by hand without its own visit, so visibility has to be checked
    // here.
    if (!node.isVisible()) {
        return;
    }
    begin();
    engine::pushMatrix();
    node.applyTransform();
    // Closed before the children run, since their measurements restart the shared clock. The pop
    // below adds to the same row.
    end(row + " (own)");
    visitChildren(node, row, depth - 1);
    begin();
    engine::popMatrix();
    end(row + " (own)");
}

void PassTimes::visitChildren(engine::Node& node, const std::string& path, int depth) {
    engine::Array* children = node.getChildren();
    // The split below relies on ascending z: with -2, -1, 0 and 3, the first two are drawn before
    // the node itself and the others after it.
    node.sortChildren();
    uint32_t i = 0;
    for (; i < children->count() && childAt(children, i)->getZOrder() < 0; ++i) {
        // Holds a reference, so the child outlives its visit even if it is removed from the array
        // meanwhile.
        const engine::RefPtr<engine::Node> child(childAt(children, i));
        visitTimed(*child, path, depth);
    }
    begin();
    node.draw();
    end(path + " (own)");
    for (; i < children->count(); ++i) {
        const engine::RefPtr<engine::Node> child(childAt(children, i));
        visitTimed(*child, path, depth);
    }
}

void PassTimes::visitScene(game::AAScene& scene, int depth) {
    engine::pushMatrix();
    scene.applyTransform();
    engine::RenderTexture* target = scene.getSceneTarget();
    const bool waves = scene.drawsWavesOverFrame();
    // Waves imply drawing straight, so the capture is begun and ended only when neither applies.
    const bool straight = waves || scene.drawsStraight();
    begin();
    if (straight) {
        game::AAScene::clearFrameAsTarget();
    } else {
        target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    }
    end(straight ? "frame clear (drawn straight)" : "scene target clear");
    engine::Array* children = scene.getChildren();
    scene.sortChildren();
    for (uint32_t i = 0; i < children->count(); ++i) {
        const engine::RefPtr<engine::Node> child(childAt(children, i));
        // Bypass children wait for the last loop, so they land on top of the finished picture and
        // outside the scene program.
        if (!child->isPostProcessBypass()) {
            visitTimed(*child, "scene", depth);
        }
    }
    if (waves) {
        begin();
        scene.showWavesOverFrame();
        end("waves over the frame (their box)");
    }
    if (!straight) {
        begin();
        target->endCapture();
        end("scene target end");
        begin();
        scene.showSceneTarget();
        end("scene program (full screen)");
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        const engine::RefPtr<engine::Node> child(childAt(children, i));
        if (child->isPostProcessBypass()) {
            // An interface layer's children are followed; the rest is timed whole.
            const bool layer = dynamic_cast<game::TexturedLayer*>(child.get()) != nullptr;
            // Depth 0 makes visitTimed time the child as one row.
            visitTimed(*child, "bypass", layer ? depth : 0);
        }
    }
    engine::popMatrix();
}

// The caller passes a nonzero frame count, as every figure is divided by it: 0.12 s over 60 frames
// prints as 2.00 ms.
void PassTimes::print(const char* title, int frames) const {
    std::vector<std::pair<double, std::string>> rows;
    double total = 0.0;
    for (const auto& [row, seconds] : seconds_) {
        rows.emplace_back(seconds * 1000.0 / frames, row);
        total += seconds;
    }
    // Sorting through reverse iterators puts the slowest row first.
    std::sort(rows.rbegin(), rows.rend());
    std::fprintf(stderr, "== %s: %.1f ms per frame over %d frames\n", title, total * 1000.0 / frames, frames);
    for (const auto& [ms, row] : rows) {
        // Rows under 0.05 ms are left out but still count in the total, so the printed rows can
        // add up to less than the heading.
        if (ms >= 0.05) {
            std::fprintf(stderr, "%9.2f  %s\n", ms, row.c_str());
        }
    }
}

}  // namespace bench_passes
