# The game's native library for the phone: the engine layer and the game's
# classes in one shared library. The host activity loads it with
# System.loadLibrary("tasselfin"); the VM then runs JNI_OnLoad in
# LibraryEntry.cpp, which hands the VM to the engine and calls libraryInit.
#
# SDL2, SDL2_image, SDL2_ttf and SDL2_mixer come from their own Android.mk
# files, and curl and sqlite3 as prebuilt modules, all found through
# NDK_MODULE_PATH (ndk-build NDK_MODULE_PATH=<folder of the modules>).

LOCAL_PATH := $(call my-dir)

include $(CLEAR_VARS)

LOCAL_MODULE := tasselfin

# The game's classes, one source per class.
LOCAL_SRC_FILES := \
  LibraryEntry.cpp \
  PhonePlatform.cpp \
  PhoneStore.cpp \
  ../Classes/Animations.cpp \
  ../Classes/Common.cpp \
  ../Classes/DataControlSQL.cpp \
  ../Classes/DataControlUD.cpp \
  ../Classes/GameApplication.cpp \
  ../Classes/LazySprite.cpp \
  ../Classes/Main.cpp \
  ../Classes/NativeBridge.cpp \
  ../Classes/Sound.cpp \
  ../Classes/Splash.cpp \
  ../Classes/TimeTravel.cpp

# The engine layer, every source of every concern, as the desktop build takes it.
LOCAL_SRC_FILES += $(patsubst $(LOCAL_PATH)/%,%,$(wildcard $(LOCAL_PATH)/../engine/*/*.cpp))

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
