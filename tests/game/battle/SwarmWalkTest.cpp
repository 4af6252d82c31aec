// The connected swarm of a ship through its swarm links.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/battle/AIObject.h"
#include "game/battle/SwarmWalk.h"

namespace {

using game::AIObject;
using game::GameObject;

// Links from `from` to each of `to`, in order.
void linkTo(AIObject& from, std::initializer_list<AIObject*> to) {
    for (AIObject* other : to) {
        from.contacts[static_cast<std::size_t>(from.contactCount)].object = other;
        ++from.contactCount;
    }
}

TEST(SwarmWalkTest, FollowsEachLinkToItsEndBeforeTheNextAndWalksThroughTheDead) {
    // A five-ship chain a - b - c - d - e, with c dead, plus a ring f - g - h - f.
    std::array<AIObject, 8> ship;
    AIObject &a = ship[0], &b = ship[1], &c = ship[2], &d = ship[3], &e = ship[4];
    linkTo(a, {&b});
    linkTo(b, {&a, &c});
    linkTo(c, {&b, &d});
    linkTo(d, {&c, &e});
    linkTo(e, {&d});
    c.isDead = true;
    std::vector<GameObject*> found;
    game::collectLinkedSwarm(&a, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{&a, &b, &d, &e}));
    // From the dead ship itself: the others, not it.
    found.clear();
    game::collectLinkedSwarm(&c, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{&b, &a, &d, &e}));

    // Links that come back round are met once; order follows each ship's links.
    AIObject &f = ship[5], &g = ship[6], &h = ship[7];
    linkTo(f, {&g, &h});
    linkTo(g, {&h, &f});
    linkTo(h, {&f, &g});
    found.clear();
    game::collectLinkedSwarm(&f, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{&f, &g, &h}));

    // A lone ship is its own swarm; nothing is nothing.
    AIObject lone;
    found.clear();
    game::collectLinkedSwarm(&lone, found);
    game::collectLinkedSwarm(nullptr, found);
    EXPECT_EQ(found, std::vector<GameObject*>{&lone});
}

}  // namespace
