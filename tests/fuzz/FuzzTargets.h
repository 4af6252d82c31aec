#pragma once
// The fuzz targets: one entry per loader of outside data, fed arbitrary
// bytes. Each entry must return normally, whatever the bytes; a crash, a
// sanitizer report, a leak or a hang is a fault of the loader. libFuzzer runs
// each entry in its own program (built with clang, tools/fuzz.sh); the
// corpus test replays every stored input through the same entries in the
// normal build.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Entry entry;
};

// Every target, by the name of its corpus folder (tests/fuzz/corpus/<name>).
const std::vector<Target>& targets();

int settings(const uint8_t* data, std::size_t size);
int playerFile(const uint8_t* data, std::size_t size);
int saveSlotInfo(const uint8_t* data, std::size_t size);
int techTree(const uint8_t* data, std::size_t size);
int balance(const uint8_t* data, std::size_t size);
int shipDesign(const uint8_t* data, std::size_t size);
int shapeFile(const uint8_t* data, std::size_t size);
int enemyStrain(const uint8_t* data, std::size_t size);
int propertyList(const uint8_t* data, std::size_t size);
int spriteSheet(const uint8_t* data, std::size_t size);
int particleFile(const uint8_t* data, std::size_t size);
int bitmapFont(const uint8_t* data, std::size_t size);
int imagePng(const uint8_t* data, std::size_t size);
int imageJpeg(const uint8_t* data, std::size_t size);
int imageTiff(const uint8_t* data, std::size_t size);
int imageWebp(const uint8_t* data, std::size_t size);
int texturePvr(const uint8_t* data, std::size_t size);
int inflate(const uint8_t* data, std::size_t size);
int gzipFile(const uint8_t* data, std::size_t size);
int ztxFile(const uint8_t* data, std::size_t size);
int zipMember(const uint8_t* data, std::size_t size);
int audioFile(const uint8_t* data, std::size_t size);
int achievementStore(const uint8_t* data, std::size_t size);
int techTreeSheet(const uint8_t* data, std::size_t size);
int designBattle(const uint8_t* data, std::size_t size);
int queenGeneration(const uint8_t* data, std::size_t size);
int balanceQueens(const uint8_t* data, std::size_t size);
int creditsFile(const uint8_t* data, std::size_t size);
int fleetRecord(const uint8_t* data, std::size_t size);
int galaxyFile(const uint8_t* data, std::size_t size);
int queensFile(const uint8_t* data, std::size_t size);
int resourceShipsFile(const uint8_t* data, std::size_t size);
int dronesFile(const uint8_t* data, std::size_t size);
int automationScript(const uint8_t* data, std::size_t size);

}  // namespace fuzz
