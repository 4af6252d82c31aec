#pragma once
// A light that crawls along an object's outline: a run of consecutive outline
// points (in the object's sprite coordinates) that moves on by one point each
// `duration` seconds of battle time, its head growing in and its tail
// shrinking away in between. The glow layer draws them as its light trails;
// the planets that orbit the star carry them (GameObject::
// spawnOutlineCrawlers). Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

struct OutlineCrawler {
    GameObject* owner = nullptr;
    std::deque<engine::Point> points;
    int32_t pointCount = 0;
    float duration = 0.25f;
    // battleClock when the run last moved on.
    float startTime = 0.0f;
    // The outline point the run takes next.
    std::size_t nextIndex = 0;

    // Moves the run on by one point once its duration is over (and fills it
    // the first time), along the outline it is given; nothing for an outline
    // of fewer than two points.
    void advance(const std::vector<engine::Point>& outline, float clock);
};

}  // namespace game
