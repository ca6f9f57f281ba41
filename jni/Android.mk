# The game's native library for the phone: the engine layer, the game's
# classes and this folder's entry in one shared library. SDL's Android activity
# loads it (with the SDL family's libraries); the VM then runs JNI_OnLoad in
# LibraryEntry.cpp, which hands the VM to the engine and calls libraryInit, and
# the activity runs SDL_main (PhoneMain.cpp) on its own thread.
#
# SDL2, SDL2_image, SDL2_ttf and SDL2_mixer come from their own Android.mk
# files, and curl and sqlite3 as prebuilt modules, all found through
# NDK_MODULE_PATH (ndk-build NDK_MODULE_PATH=<folder of the modules>).
#
# Every source is taken by wildcard, so a new class needs no line here; the
# phone_library test links exactly this list on the desktop.

LOCAL_PATH := $(call my-dir)

include $(CLEAR_VARS)

LOCAL_MODULE := tasselfin

# The entry and the phone's platform, every game class, every source of every engine module.
LOCAL_SRC_FILES := $(patsubst $(LOCAL_PATH)/%,%,$(sort \
  $(wildcard ${LOCAL_PATH}/*.cpp) \
  $(wildcard ${LOCAL_PATH}/../Classes/*.cpp) \
  $(wildcard ${LOCAL_PATH}/../engine/*/*.cpp)))

# The project root serves "engine/..." and "jni/..."; Classes/ the game's plain "Common.h".
LOCAL_C_INCLUDES := $(LOCAL_PATH)/.. $(LOCAL_PATH)/../Classes
LOCAL_CPP_FEATURES := rtti
LOCAL_CPPFLAGS := -std=c++17 -Wall -Wextra

LOCAL_SHARED_LIBRARIES := SDL2 SDL2_image SDL2_ttf SDL2_mixer
LOCAL_STATIC_LIBRARIES := curl sqlite3
LOCAL_LDLIBS := -llog -landroid

include $(BUILD_SHARED_LIBRARY)

$(call import-module,SDL2)
$(call import-module,SDL2_image)
$(call import-module,SDL2_ttf)
$(call import-module,SDL2_mixer)
$(call import-module,curl)
$(call import-module,sqlite3)
