#include "game/gui/PolygonCentroid.h"

#include <cmath>

namespace game {

engine::Point polygonCentroid(const engine::Point* points, int count) {
    if (points == nullptr || count <= 0) {
        return engine::Point(0.0f, 0.0f);
    }
    // Shoelace sums in double, relative to the first point to keep precision.
    const double ox = points[0].x;
    const double oy = points[0].y;
    double twiceArea = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
    for (int i = 0; i < count; ++i) {
        const engine::Point& a = points[i];
        const engine::Point& b = points[(i + 1) % count];
        const double ax = a.x - ox;
        const double ay = a.y - oy;
        const double bx = b.x - ox;
        const double by = b.y - oy;
        const double cross = ax * by - bx * ay;
        twiceArea += cross;
        cx += (ax + bx) * cross;
        cy += (ay + by) * cross;
        meanX += a.x;
        meanY += a.y;
    }
    if (std::fabs(twiceArea) < 1e-9) {
        return engine::Point(static_cast<float>(meanX / count), static_cast<float>(meanY / count));
    }
    return engine::Point(static_cast<float>(ox + cx / (3.0 * twiceArea)),
                         static_cast<float>(oy + cy / (3.0 * twiceArea)));
}

}  // namespace game

namespace game {

float polygonArea(const engine::Point* points, int count) {
    if (points == nullptr || count < 3) {
        return 0.0f;
    }
    // The shoelace sum equals the summed triangle areas of any triangulation of
    // a simple outline, and needs no triangulation.
    const double ox = points[0].x;
    const double oy = points[0].y;
    double twiceArea = 0.0;
    for (int i = 0; i < count; ++i) {
        const engine::Point& a = points[i];
        const engine::Point& b = points[(i + 1) % count];
        twiceArea += (a.x - ox) * (b.y - oy) - (b.x - ox) * (a.y - oy);
    }
    return static_cast<float>(std::fabs(twiceArea) * 0.5);
}

}  // namespace game
