/*
 * Checks how platform::DefaultDataDir turns XDG_DATA_HOME and HOME into a folder: an absolute XDG
 * value wins, while an unset, empty or relative one falls back to the share folder under HOME.
 * Each case overrides both variables with paths inside a temporary folder, so the directories the
 * call creates vanish with it.
 */
#include "platform/storage/DataDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class EnvOverride {
  public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before setenv runs, because changing the environment may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, XdgDataHomeWhenAbsoluteElseHomeLocalShare) {
    storage_test::TempDir dir;
    const fs::path xdg = dir.Path() / "xdg";
    const fs::path home = dir.Path() / "home";
    const fs::path fromHome = home / ".local" / "share" / "dinogame";
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {xdg.string(), xdg / "dinogame"},
        {std::nullopt, fromHome},
        {"", fromHome},
        {"relative/data", fromHome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        EnvOverride x("XDG_DATA_HOME", c.xdg);
        EnvOverride h("HOME", home.string());
        EXPECT_EQ(platform::DefaultDataDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
