#pragma once
// A temporary game folder with a usable conf.cfg, and a profile "Ada" made
// there and put in use, for the rules' tests that need a real profile but no
// window. Everything is put back when it goes.

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/TempDir.h"

namespace panels_test {

class ProfileFolder {
public:
    ProfileFolder() {
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setLogFolder(folder_.path());
        engine::setHeadless(true);
        game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        profile_ = std::make_unique<game::PlayerProfile>("Ada", game::ColorScheme{});
        game::GameState::instance().profile = profile_.get();
    }
    ~ProfileFolder() {
        game::GameState::instance().profile = nullptr;
        profile_.reset();
        game::GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        engine::setLogFolder("");
    }
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;

    game::PlayerProfile& profile() const { return *profile_; }

private:
    testing_support::TempDir folder_;
    std::unique_ptr<game::PlayerProfile> profile_;
};

}  // namespace panels_test
