/*
 * Opens a player's part catalogue, answers lookups in it and hands its functions to the profile
 * code. Construction either reads a finished catalogue from its file or resumes a generation, as
 * the profile's progress says. Lookups by number go through a map, while lookups by kind and size
 * scan the owned list. The map only borrows pointers from that list, so both are emptied together.
 * Unlocking a part works on the JSON document and saves it, not on the record.
 */
#include "game/catalogue/TechTree.h"

#include <json/value.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "game/catalogue/InitPartBalance.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace game {

using engine::logMessage;

TechTree* currentTechTree = nullptr;

namespace {

// A profile whose catalogue has been generated completely.
constexpr int32_t completeTechTreeProgress = 100;

}  // namespace

TechTree::TechTree(PlayerProfile& profile) : document_(std::make_unique<Json::Value>()), profile_(profile) {
    currentTechTree = this;
    if (profile.techTreeProgress >= completeTechTreeProgress) {
        load();
    } else {
        resumeGeneration();
    }
    initPartBalance();
}

TechTree::~TechTree() {
    // A newer tree may have taken the global over, so destroying an older one must leave it alone.
    if (currentTechTree == this) {
        currentTechTree = nullptr;
    }
}

void TechTree::clear() {
    // The map holds raw pointers into parts_. Pointers handed out earlier by partSpec or
    // partsOfKindAndSize are dead after this.
    partMap_.clear();
    parts_.clear();
}

PartSpec* TechTree::record(int32_t partNumber) const {
    auto found = partMap_.find(partNumber);
    return found != partMap_.end() ? found->second : nullptr;
}

PartSpec* TechTree::partSpec(int32_t partNumber) {
    // Indexing adds a null entry for an unknown number. record() treats that like a missing one,
    // so insertPart can still fill it later.
    PartSpec*& entry = partMap_[partNumber];
    if (entry == nullptr) {
        logMessage("PART %d IS NOT IN THE CATALOGUE", partNumber);
    }
    return entry;
}

const PartSpec* TechTree::findPartSpec(int32_t partNumber) const {
    const PartSpec* found = record(partNumber);
    if (found == nullptr) {
        logMessage("PART %d IS NOT IN THE CATALOGUE", partNumber);
    }
    return found;
}

std::vector<PartSpec*> TechTree::partsOfKindAndSize(int32_t unitType, int32_t partSize) const {
    std::vector<PartSpec*> list;
    for (const std::unique_ptr<PartSpec>& part : parts_) {
        if (part->unit_type == unitType && part->part_size == partSize && part->unlock_state != PartHidden &&
            part->unlock_state != PartReserved) {
            list.push_back(part.get());
        }
    }
    // Stable, so parts with equal scores keep the order in which they were read or made.
    std::stable_sort(list.begin(), list.end(),
                     [](const PartSpec* a, const PartSpec* b) { return a->part_score < b->part_score; });
    return list;
}

bool TechTree::markPartPickedUp(int32_t partNumber) {
    if (partNumber < 0) {
        logMessage("SET PART AS PICKED UP!");
        return false;
    }
    const std::string key = "SHIP_PART_" + std::to_string(partNumber);
    const Json::Value& tree = jsonObject(*document_, "tech_tree");
    // find neither inserts a member nor accepts a non-object, hence the isObject test before it.
    const Json::Value* stored = tree.isObject() ? tree.find(key.data(), key.data() + key.size()) : nullptr;
    if (stored == nullptr || !stored->isObject()) {
        logMessage("PART %d IS NOT IN THE CATALOGUE FILE: NOT PICKED UP", partNumber);
        return false;
    }
    // The lookup is read-only, so the entry is copied, changed and put back under its key with its
    // other members intact.
    Json::Value part = *stored;
    part["unlock_state"] = PartUnlocked;
    (*document_)["tech_tree"][key] = part;
    return save();
}

void TechTree::insertPart(PartSpec* newRecord, int32_t partNumber) {
    if (record(partNumber) != nullptr) {
        logMessage("PART ALREADY IN MAP!: %d", partNumber);
        return;
    }
    if (newRecord != nullptr) {
        logMessage("NEW PART DATA INSERTED TO TECH TREE MAP: %d", partNumber);
        partMap_[partNumber] = newRecord;
    }
}

void insertPartIntoCurrentTree(PartSpec* record, int32_t partNumber) {
    if (currentTechTree == nullptr) {
        logMessage("NO TECH TREE TO INSERT PART %d INTO", partNumber);
        return;
    }
    currentTechTree->insertPart(record, partNumber);
}

void registerTechTreeServices() {
    ProfileServices& services = profileServices();
    // Ownership passes to the caller as a raw pointer, which has to come back through
    // destroyTechTree.
    services.createTechTree = [](PlayerProfile& profile) { return new TechTree(profile); };
    services.destroyTechTree = [](TechTree* tree) { delete tree; };
    services.techTreeFileIsSound = TechTree::isSoundFile;
    services.generatePartStage = [](TechTree& tree, PlayerProfile& profile, int32_t stage, float clockNow) {
        return tree.generatePartStage(profile, stage, clockNow);
    };
}

}  // namespace game
