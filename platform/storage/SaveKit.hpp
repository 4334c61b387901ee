// Static access to the save kit's file: typed values by key, separate from the preferences.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Same guarantees as Prefs: writes commit at the end of the frame, Save commits at once, Close
// commits everything; with no file open, values live in memory only (warned once).
class SaveKit {
  public:
    static constexpr std::string_view kFileName = "savekit.db";

    static bool KeyExists(std::string_view key);
    static int LoadInt(std::string_view key, int def = 0);
    static void SaveInt(std::string_view key, int v);

    static void Save();
    static void EndFrame();

    static void Open(std::filesystem::path file);
    static bool Close();  // as Prefs::Close
    static bool IsOpen();
};

}  // namespace platform
