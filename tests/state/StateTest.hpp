// Fixture for the game-state tests: a fresh world with a preferences store in its data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "tests/support/TestWorld.hpp"

namespace state_test {

class StateTest : public testing::Test {
  protected:
    StateTest() { platform::Prefs::Open(file()); }

    std::filesystem::path file() const { return tw.dataDir() / "prefs.db"; }
    // What a process started now would read: only values already committed to the file.
    int CommittedInt(std::string_view key, int def = -999) const {
        return platform::PreferencesStore(file()).GetInt(key, def);
    }
    std::string CommittedString(std::string_view key) const {
        return platform::PreferencesStore(file()).GetString(key, "<absent>");
    }
    // A new session on the same file.
    void Reopen() {
        platform::Prefs::Close();
        platform::Prefs::Open(file());
    }
    template <class T>
    T& Make(const std::string& name = "object") {
        return testing_support::MakeObject(name).AddComponent<T>();
    }

  private:
    // Declared before the world: closes the store after the world's destroy callbacks saved.
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw;
};

}  // namespace state_test
