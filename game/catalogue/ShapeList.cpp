/*
 * Reads polygons from parsed JSON, checks their geometry, logs them and picks one at random.
 * Reading looks only at value types and ranges: it does not call shapePolygonProblem, so a set can
 * hold empty or clockwise polygons until a caller tests them.
 */
#include "game/catalogue/ShapeList.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "game/shell/FileValueRanges.h"
#include "game/gui/Triangulation.h"

namespace game {

using engine::logMessage;

namespace {

// Must accept only what coordinate() can convert, because asDouble raises an error on arrays,
// objects and strings.
bool isCoordinate(const Json::Value& value) { return value.isNull() || value.isNumeric() || value.isBool(); }

// A number of a piece, held to the unit coordinates (counted in `held`).
float coordinate(const Json::Value& value, int& held) {
    if (value.isBool()) {
        return value.asBool() ? 1.0f : 0.0f;
    }
    const double v = value.isNull() ? 0.0 : value.asDouble();
    // NaN fails this test too; it is then counted as held and becomes the upper limit.
    if (v >= -maxUnitCoordinate && v <= maxUnitCoordinate) {
        return static_cast<float>(v);
    }
    ++held;
    return v < 0.0 ? -maxUnitCoordinate : maxUnitCoordinate;
}

}  // namespace

ShapeSet readShapeList(const Json::Value& value, const std::string& setName) {
    ShapeSet set;
    if (!value.isArray() && !value.isObject()) {
        return set;
    }
    int index = 0;
    for (const Json::Value& element : value) {
        // Counts skipped elements as well, so the number logged is the place in the file, not in
        // the finished set.
        const int shape = index++;
        if (element.isNull()) {
            continue;
        }
        if (element.isObject()) {
            logMessage("SHAPE %d OF %s IS AN OBJECT, NOT A LIST OF NUMBERS; LEFT OUT", shape, setName.c_str());
            continue;
        }
        ShapePolygon polygon;
        if (element.isArray()) {
            const Json::ArrayIndex count = element.size();
            bool valid = true;
            // The whole list is checked before a point is made, and the first bad value stops it,
            // giving one log line per shape.
            for (Json::ArrayIndex i = 0; i < count && valid; ++i) {
                valid = isCoordinate(element[i]);
                if (!valid) {
                    logMessage("SHAPE %d OF %s: VALUE %u IS NOT A NUMBER; SHAPE LEFT OUT", shape, setName.c_str(),
                               static_cast<unsigned>(i));
                }
            }
            if (!valid) {
                continue;
            }
            int held = 0;
            // Takes two values per step: [1, 2, 3] gives (1, 2) and (3, 0).
            for (Json::ArrayIndex i = 0; i < count; i += 2) {
                const float y = i + 1 < count ? coordinate(element[i + 1], held) : 0.0f;
                polygon.emplace_back(coordinate(element[i], held), y);
            }
            if (held > 0) {
                logMessage("SHAPE %d OF %s: %d VALUES OUTSIDE %g TO %g: HELD TO THE RANGE", shape, setName.c_str(), held,
                           -static_cast<double>(maxUnitCoordinate), static_cast<double>(maxUnitCoordinate));
            }
        }
        set.push_back(std::move(polygon));
    }
    return set;
}

std::string shapePolygonProblem(const ShapePolygon& polygon) {
    if (polygon.size() < 3) {
        return "fewer than 3 points";
    }
    if (triangulatePolygon(polygon).empty()) {
        return "not a simple polygon";
    }
    // The shoelace sum is positive for counter-clockwise points: (0,0), (2,0), (2,2) gives 4, and
    // the reverse order gives -4.
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const engine::Point& a = polygon[i];
        const engine::Point& b = polygon[(i + 1) % polygon.size()];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twiceArea > 0.0 ? std::string() : "not counter-clockwise";
}

void logShapeSet(const ShapeSet& set) {
    for (std::size_t k = 0; k < set.size(); ++k) {
        logMessage("%d. POLYGON", static_cast<int>(k));
        for (const engine::Point& p : set[k]) {
            logMessage("P X: %f Y: %f", static_cast<double>(p.x), static_cast<double>(p.y));
        }
    }
}

// The pointer leads into the set, so it is valid only while the set lives unchanged.
const ShapePolygon* randomShape(const ShapeSet& set, const char* setName, engine::RandomGenerator& random) {
    if (set.empty()) {
        logMessage("EMPTY SHAPE SET: %s", setName);
        return nullptr;
    }
    // The remainder keeps the index inside the set: a draw of 7 with 3 members gives 1.
    return &set[static_cast<std::size_t>(random.next()) % set.size()];
}

}  // namespace game
