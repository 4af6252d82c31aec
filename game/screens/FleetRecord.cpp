/*
 * Turns one saved player file into a small record and supplies the independent calculations that
 * present it: difficulty as number and colour, dates as text, and row positions. Failures give
 * defaults or a dash instead of an exception, so one bad profile need not stop a list. The slider
 * formula and the colour formula are inverses over the same interval and must change together.
 */
#include "game/screens/FleetRecord.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/TextHelpers.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"

namespace game {

namespace {

constexpr float easiestHue = 200.0f;

}  // namespace

FleetRecord readFleetRecord(const std::string& playerFilePath) {
    FleetRecord record;
    Json::Value root;
    // The root's type is tested before the lookup because jsoncpp accepts a string key only on an
    // object or null value.
    if (!readJsonFile(playerFilePath, root) || !root.isObject() || !root["player"].isObject()) {
        engine::logMessage("ERROR IN LOADING PLAYER FILE!");
        return record;
    }
    MemberReader in(root["player"], "PLAYER FILE");
    record.readable = true;
    record.seed = in.integer("seed");
    record.turnCount = in.integer("turn_count");
    record.gameComplete = in.boolean("game_complete");
    record.gameFailed = in.boolean("game_failed");
    record.gameMode = in.integer("game_mode");
    record.difficultyFactor = in.number("difficulty_factor", 1.0f);
    return record;
}

// With an interval of 0.5, slider values 0, 0.5 and 1 give 0.5, 1.0 and 1.5.
float difficultyFactorFor(float interval, float sliderValue) {
    return 1.0f - interval + 2.0f * interval * sliderValue;
}

int32_t difficultyPercent(float factor) {
    const float percent = 100.0f * factor;
    // Converting a float outside the int32 range is undefined, so such values give 0. The negated
    // form also catches a NaN, for which both comparisons are false.
    if (!(percent > -1.0e9f && percent < 1.0e9f)) {
        return 0;
    }
    return static_cast<int32_t>(percent);
}

engine::RgbColor difficultyColor(float factor, float interval) {
    float t = 0.5f;
    if (interval > 0.0f) {
        // Recovers the slider position from the factor. For interval 0.5 and factor 1.25, t is
        // 0.75 and the hue 0.25 x 200 = 50.
        t = (factor - (1.0f - interval)) / (2.0f * interval);
    }
    if (!(t >= 0.0f)) {
        t = 0.0f;  // below the range, or not a number
    }
    t = std::min(t, 1.0f);
    return colorFromHsl(static_cast<int>((1.0f - t) * easiestHue), 100, 50);
}

std::string fleetDateText(std::time_t moment) {
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&moment, &local) == nullptr || asctime_r(&local, text) == nullptr) {
        return "-";
    }
    std::string line(text);
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    std::vector<std::string> words = splitWords(line);
    // asctime pads a one-digit day with a second space, which can leave an empty word; removing it
    // keeps the word positions fixed.
    words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
    std::string result;
    // Skips the first word, the weekday, and the last, the year. Writing i + 1 < size avoids the
    // unsigned wrap that size - 1 would give on an empty list.
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        result += words[i] + " ";
    }
    return result;
}

std::string fileDateText(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    if (error) {
        return "-";
    }
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before to_time_t; the cast then fits it to the system clock's tick.
    const auto system = std::chrono::file_clock::to_sys(written);
    return fleetDateText(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
}

float fleetRowX(int i, int n, float centre, float slotWidth) {
    // For three entries, centre 400 and slot width 100, the entries fall at 300, 400 and 500.
    return centre - slotWidth * static_cast<float>(n + 1) / 2.0f + static_cast<float>(i) * slotWidth;
}

}  // namespace game
