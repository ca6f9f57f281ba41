# The phone build of the game library (see Android.mk): C++17 with the shared
# C++ runtime that SDL2's own libraries also use.

APP_MODULES := tasselfin
APP_ABI := arm64-v8a armeabi-v7a x86_64
APP_PLATFORM := android-21
APP_STL := c++_shared
APP_CPPFLAGS := -std=c++17 -frtti
