#pragma once
// The game's calls into the host activity (the platform side that owns
// notifications, the gallery, sharing and the store page). Static functions
// only; each makes exactly one JNI call to a static method of the host class
// at kHostActivityClassPath, attaching the calling thread for the call when
// it is not attached. A method the host lacks is skipped silently; nothing
// reports whether the host succeeded.

#include <string>

class NativeBridge {
 public:
  NativeBridge() = delete;

  // Hands the picture file to the host, which sets "SaveImageFlag" once it has stored it.
  static void saveImage(const std::string& filePath);
  // Opens the host's share flow with the text and the picture; flag is not passed on.
  static void tweet(const std::string& text, const std::string& imagePath, bool flag);
  // Opens the game's store page.
  static void openStore();
  // Schedules a notification with text, delaySeconds from now, under id (replacing one there).
  static void setLocalNotification(const std::string& text, int delaySeconds, int id);
  // Cancels the notification under id, if any.
  static void cancelLocalNotification(int id);
  // The host's display density; 1.0 when the host lacks the method or has no VM.
  static float getAndroidDensity();
};
