# The phone's build file, checked here where there is no NDK: the sources and
# include folders jni/Android.mk names (read by make itself, through
# evaluate.mk) are linked alone into a shared library with no undefined symbol
# allowed, against the desktop's SDL family, curl and SQLite; the test
# `phone_library` then checks its exports and loads it into a real Java VM.
# Android.mk takes its sources by wildcard: a source added to a folder it
# covers makes the build configure again (the CONFIGURE_DEPENDS glob below),
# which reads the file again.

set(android_mk ${PROJECT_SOURCE_DIR}/jni/Android.mk)
set(evaluate_mk ${CMAKE_CURRENT_LIST_DIR}/evaluate.mk)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${android_mk} ${evaluate_mk})
file(GLOB phone_tree_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/jni/*.cpp ${PROJECT_SOURCE_DIR}/Classes/*.cpp
  ${PROJECT_SOURCE_DIR}/engine/*/*.cpp)

function(tasselfin_android_mk_value variable out)
  execute_process(
    COMMAND make -s -f ${evaluate_mk} ANDROID_MK=${android_mk} print-${variable}
    OUTPUT_VARIABLE value RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "jni/Android.mk does not read as a makefile (make exited with ${status})")
  endif()
  separate_arguments(value UNIX_COMMAND "${value}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

tasselfin_android_mk_value(LOCAL_SRC_FILES phone_sources)
tasselfin_android_mk_value(LOCAL_C_INCLUDES phone_includes)
tasselfin_android_mk_value(LOCAL_CPPFLAGS phone_flags)
if(NOT phone_sources)
  message(FATAL_ERROR "jni/Android.mk names no source")
endif()
# ndk-build takes the sources relative to the file's folder.
list(TRANSFORM phone_sources PREPEND ${PROJECT_SOURCE_DIR}/jni/)
list(JOIN phone_sources "\n" phone_source_lines)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/phone/sources.txt "${phone_source_lines}\n")

add_library(tasselfin_phone SHARED ${phone_sources})
set_target_properties(tasselfin_phone PROPERTIES
  OUTPUT_NAME tasselfin
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/phone)
target_include_directories(tasselfin_phone PRIVATE ${phone_includes} ${JNI_INCLUDE_DIRS})
target_compile_options(tasselfin_phone PRIVATE ${phone_flags})
# No Java VM library: on a phone the VM is the process's, reached only through JNI's tables.
target_link_libraries(tasselfin_phone PRIVATE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  CURL::libcurl SQLite::SQLite3 Threads::Threads)
target_link_options(tasselfin_phone PRIVATE -Wl,--no-undefined)

# The loader links no engine of its own: the library's engine is the only one in the process.
add_executable(test_phone_library ${CMAKE_CURRENT_LIST_DIR}/test_phone_library.cpp)
target_link_libraries(test_phone_library PRIVATE
  GTest::gtest_main SDL2::SDL2 ${JNI_LIBRARIES} ${CMAKE_DL_LIBS})
target_include_directories(test_phone_library PRIVATE ${JNI_INCLUDE_DIRS})
add_dependencies(test_phone_library tasselfin_phone)
target_compile_definitions(test_phone_library PRIVATE
  TASSELFIN_PHONE_LIBRARY="$<TARGET_FILE:tasselfin_phone>"
  TASSELFIN_PHONE_SOURCES="${CMAKE_CURRENT_BINARY_DIR}/phone/sources.txt"
  TASSELFIN_ANDROID_MK="${android_mk}"
  TASSELFIN_EVALUATE_MK="${evaluate_mk}"
  TASSELFIN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_test(NAME phone_library
  COMMAND /usr/bin/env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${TASSELFIN_JVM_TEST_ENV}
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
          $<TARGET_FILE:test_phone_library>)
set_tests_properties(phone_library PROPERTIES LABELS jvm TIMEOUT 120)
tasselfin_strict_warnings(tasselfin_phone)
