# Reads jni/Android.mk as ndk-build would, without the NDK: the few names it
# uses from the NDK are given here, and `print-VARIABLE` prints a variable's
# value once the file is read. The phone_library test links what this prints.
#   make -s -f evaluate.mk ANDROID_MK=<path>/jni/Android.mk print-LOCAL_SRC_FILES

# As the NDK defines it: the folder of the makefile being read.
my-dir = $(patsubst %/,%,$(dir $(lastword $(MAKEFILE_LIST))))
CLEAR_VARS := /dev/null
BUILD_SHARED_LIBRARY := /dev/null
import-module =

include $(ANDROID_MK)

print-%:
	@echo $($*)
