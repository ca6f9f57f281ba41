#pragma once
// The game's settings and flags in the engine's key-value store. Static
// functions only; every save is flushed at once so that it survives a kill.
// "SaveImageFlag" is also set by the host, through the same store.

#include <string>

class DataControlUD {
 public:
  DataControlUD() = delete;

  // Stores the value and flushes the store; a failed flush is not reported.
  static void saveInt(const std::string& key, int value);
  static void saveBool(const std::string& key, bool value);
  static void saveString(const std::string& key, const std::string& value);
  // The stored value; 0, false or "" when absent or stored under another type.
  static int loadInt(const std::string& key);
  static bool loadBool(const std::string& key);
  static std::string loadString(const std::string& key);
};
