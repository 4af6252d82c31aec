/*
 * Turns one member of the parsed shape file into a UnitShape, replacing or leaving out bad values
 * instead of failing. Points are read in pairs from a flat list and held to the coordinate range,
 * and colour channels are cut to a byte.
 */
#include "game/graphics/UnitShape.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/JsonIo.h"

namespace game {

namespace {

// A number of the flat point list, held to the unit coordinates (counted in
// `held`); anything else is logged and gives false.
bool pointValue(const Json::Value& value, const std::string& shape, Json::ArrayIndex index, float& out, int& held) {
    // A null counts as a valid 0, so it keeps its point, unlike a string, which costs the whole
    // pair.
    if (value.isNull()) {
        out = 0.0f;
        return true;
    }
    if (value.isNumeric()) {
        const double v = value.asDouble();
        if (v >= -maxUnitCoordinate && v <= maxUnitCoordinate) {
            out = static_cast<float>(v);
        } else {
            out = v < 0.0 ? -maxUnitCoordinate : maxUnitCoordinate;
            ++held;
        }
        return true;
    }
    engine::logMessage("UNIT SHAPE %s: POINT VALUE %u IS NOT A NUMBER", shape.c_str(), static_cast<unsigned>(index));
    return false;
}

}  // namespace

UnitShape readUnitShape(const Json::Value& root, const std::string& unitTypeName) {
    UnitShape shape;
    const Json::Value& member = jsonObject(root, unitTypeName.c_str());
    if (member.isNull()) {
        return shape;
    }
    shape.name = jsonString(member, "name");
    shape.symmetric = jsonBool(member, "symmetric");
    shape.gradientWidth = jsonIntWithin(member, "gradient_width", 0, maxLineWidth);
    shape.glow = jsonBool(member, "glow");
    shape.lineWidth = jsonIntWithin(member, "line_width", 0, maxLineWidth);
    shape.glowType = jsonInt(member, "glow_type");

    const Json::Value& points = jsonArray(member, "points");
    const Json::ArrayIndex count = points.size();
    int held = 0;
    for (Json::ArrayIndex i = 0; i < count; i += 2) {
        float x = 0.0f;
        float y = 0.0f;
        // A bad x stops the test before y is read, so one message appears for the pair. The index
        // moves on by two either way, which keeps the later pairs aligned.
        const bool valid = pointValue(points[i], unitTypeName, i, x, held) &&
                           (i + 1 >= count || pointValue(points[i + 1], unitTypeName, i + 1, y, held));
        if (valid) {
            shape.points.emplace_back(x, y);
        }
    }
    if (held > 0) {
        engine::logMessage("UNIT SHAPE %s: %d POINT VALUES OUTSIDE %g TO %g: HELD TO THE RANGE", unitTypeName.c_str(),
                           held, -static_cast<double>(maxUnitCoordinate), static_cast<double>(maxUnitCoordinate));
    }

    const Json::Value& color = jsonArray(member, "color");
    uint8_t* channels[3] = {&shape.color.r, &shape.color.g, &shape.color.b};
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        // An index past the end of a constant array reads as null, so a short or missing colour
        // leaves the remaining channels at 0.
        const Json::Value& channel = color[i];
        // The range is tested first because converting a double outside int's range is undefined.
        // The low eight bits are then kept: 300 becomes 44 and -1 becomes 255.
        if (channel.isNumeric() && channel.asDouble() >= -2147483648.0 && channel.asDouble() <= 2147483647.0) {
            *channels[i] = static_cast<uint8_t>(static_cast<int>(channel.asDouble()) & 0xff);
        } else if (!channel.isNull()) {
            engine::logMessage("UNIT SHAPE %s: COLOR VALUE %u IS NOT A NUMBER", unitTypeName.c_str(),
                               static_cast<unsigned>(i));
        }
    }
    return shape;
}

}  // namespace game
