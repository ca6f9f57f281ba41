#pragma once
// The library's entry: what the host runs when it loads the game library.
// On a phone the VM's load hook (JNI_OnLoad) reaches it; a desktop host calls
// it itself after making its Java VM. Either way it runs once, before the
// surface exists, on the host's loading thread.

#include <jni.h>

// Writes the load line to the platform log and makes the single GameApplication, which the engine
// keeps for the life of the process. env is the host's JNI environment (null when the host has no
// VM); its VM is handed to the engine when the engine has none yet.
void libraryInit(JNIEnv* env);
