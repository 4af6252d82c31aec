#pragma once
// A request the physics pass leaves on a battle object for the main thread.
// The physics thread never changes game state itself: where steering or a
// body step decides that an object must die, explode, think again, move its
// trails or change its route or facing, it appends an ObjectRequest to the
// object (GameObject::queueRequest) and the tick serves it at the start of
// that object's next update (GameObject::serveRequest), on the main thread,
// in the order queued. The route and facing requests name the waypoint or
// face point they were decided on: an order the main thread gave since then
// is left alone. Until they are served, the physics pass sees the route as
// its requests leave it (GameObject::routeView).

#include <cstdint>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

enum class ObjectRequestKind : uint8_t {
    Kill,         // GameObject::kill
    Deactivate,   // GameObject::deactivate
    Explode,      // an explosion of kind `code` at `point`
    Think,        // a think step (target choice) out of the batch order
    MoveTrails,    // every trail point to `point`, stamped with battleClock
    UnitSpecific,  // anything else; `code` says what to the unit class
    DropWaypoint,  // the first waypoint, reached, when it is still `point` and not the last
    EndRoute,      // waypoints and path cleared: the last waypoint, still `point`, is reached
    ClearWaypoints,  // waypoints cleared (the path stays)
    SetFacePoint,    // facePoint = `point`
    FaceReached      // facePoint cleared when it is still `point`
};

struct ObjectRequest {
    ObjectRequest() = default;
    ObjectRequest(ObjectRequestKind requestKind, int32_t requestCode = 0, engine::Point at = {},
                  GameObject* partner = nullptr)
        : kind(requestKind), code(requestCode), point(at), other(partner) {}

    ObjectRequestKind kind = ObjectRequestKind::UnitSpecific;
    int32_t code = 0;
    engine::Point point;
    // A partner of the request (the collider, the target); not owned.
    GameObject* other = nullptr;
};

}  // namespace game
