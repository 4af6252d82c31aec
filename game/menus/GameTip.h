#pragma once
// One queued hint of the game tips (GameTipsSystem): its kind, when it was
// made, its title and its text ("##" separates paragraphs, "\n" breaks a
// line). makeGameTip fills a record of one of the twelve kinds with its fixed
// title and text; a kind outside them leaves the default record (type -1),
// which the queue drops.

#include <cstdint>
#include <string>

namespace game {

// The kinds of tip; each has its fixed title and text.
enum GameTipType : int32_t {
    TipInfo = 0,
    TipDefenseForts = 1,
    TipExtractorForts = 2,
    TipDesigns = 3,
    TipMothership = 4,
    TipDrones = 5,
    TipExpandFleet = 6,
    TipUseRankPoints = 7,
    TipResearchParts = 8,
    TipTutorialComplete = 9,
    TipRecommendedSpecs = 10,
    TipPartCount = 11,
};
inline constexpr int32_t gameTipTypeCount = 12;

struct GameTip {
    int32_t type = -1;
    float createdAt = -1.0f;
    // Kept with the tip; the panel never times a tip out.
    float duration = -1.0f;
    std::string text = "-";
    std::string title = "INFO";
};

// Every producer gives its tips this duration.
inline constexpr float gameTipDuration = 100.0f;

// The tip of that kind, made at `now`; the default record for an unknown kind.
GameTip makeGameTip(int32_t type, float now);

}  // namespace game
