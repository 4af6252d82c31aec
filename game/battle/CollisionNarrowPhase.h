#pragma once
// The exact tests of the collision pass, on two bodies whose boxes overlap:
// a bullet's last 200 units of flight against the other body's outline and
// shield bubbles, or two outlines edge against edge and, without a hull
// contact, one body's outline against the other's shield bubbles. Outlines
// are the bodies' collisionOutline (closed polygons), shield bubbles the open
// polylines of their ShieldView; segments cross when both parameters lie in
// [0, 1]. Pure functions of the bodies; the physics pass calls them.

#include <cstddef>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;
struct MotionBody;

struct BodyContact {
    // The two partners that get each other on their hit queues: the owners
    // for a hull contact, the shield bubble and the other owner for a shield
    // contact.
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    engine::Point point;
    bool shield = false;
};

// `bullet` is the bullet's body (UNIT_TYPE 11 or 12).
bool findBulletContact(const MotionBody& bullet, const MotionBody& other, BodyContact& contact);
// Two bodies, neither a bullet.
bool findBodyContact(const MotionBody& a, const MotionBody& b, BodyContact& contact);

// The first crossing of start-end with the polyline's edges in order (closed
// adds the edge from the last point to the first). Empty lists never cross.
bool firstCrossing(const engine::Point* points, std::size_t count, bool closed, engine::Point start,
                   engine::Point end, engine::Point& hit);

}  // namespace game
