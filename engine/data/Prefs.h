#pragma once
// Player preferences: small int, float and string values by key, kept in "prefs.json" in the
// persistent data folder. Loaded on first use; with a world, written atomically at the end of every
// frame in which a value changed (without a world, call save()). An unreadable file is moved aside
// as "prefs.json.bad" and the preferences start empty.
//
// A getter whose key holds a value of another type returns the default.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/Result.h"

namespace engine {

class Prefs {
  public:
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});

    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);

    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Writes now if a value changed since the last write.
    static Status save();
    // Changed since the last write.
    static bool dirty();
    static std::filesystem::path filePath();

    // Forgets the loaded values without saving them; the next use loads the file again.
    static void reset();
};

}  // namespace engine
