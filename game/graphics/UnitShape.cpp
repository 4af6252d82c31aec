#include "game/graphics/UnitShape.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "game/shell/JsonIo.h"

namespace game {

namespace {

// A number of the flat point list; anything else is logged and gives false.
bool pointValue(const Json::Value& value, const std::string& shape, Json::ArrayIndex index, float& out) {
    if (value.isNull()) {
        out = 0.0f;
        return true;
    }
    if (value.isNumeric()) {
        out = value.asFloat();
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
    shape.gradientWidth = jsonInt(member, "gradient_width");
    shape.glow = jsonBool(member, "glow");
    shape.lineWidth = jsonInt(member, "line_width");
    shape.glowType = jsonInt(member, "glow_type");

    const Json::Value& points = jsonArray(member, "points");
    const Json::ArrayIndex count = points.size();
    for (Json::ArrayIndex i = 0; i < count; i += 2) {
        float x = 0.0f;
        float y = 0.0f;
        const bool valid = pointValue(points[i], unitTypeName, i, x) &&
                           (i + 1 >= count || pointValue(points[i + 1], unitTypeName, i + 1, y));
        if (valid) {
            shape.points.emplace_back(x, y);
        }
    }

    const Json::Value& color = jsonArray(member, "color");
    uint8_t* channels[3] = {&shape.color.r, &shape.color.g, &shape.color.b};
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        const Json::Value& channel = color[i];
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
