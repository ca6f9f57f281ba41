# Helpers shared by every folder's CMakeLists.

# The stricter warnings the project's own code is held to, on top of the -Wall -Wextra every
# target gets. Tests keep the common set: GoogleTest's macros compare and convert in ways these
# flags would report on every assertion, and what a test checks is not production arithmetic.
set(TASSELFIN_STRICT_WARNINGS
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual)

# tasselfin_strict_warnings(TARGET...)
# Turns the stricter warnings on for the targets' own sources (headers of other projects are
# system headers and stay quiet).
function(tasselfin_strict_warnings)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE ${TASSELFIN_STRICT_WARNINGS})
  endforeach()
endfunction()

# tasselfin_test(NAME SOURCES... [LIBS libs...] [ENV VAR=value...] [LABELS labels...]
#                [WHOLE_SHARDS N])
# One GoogleTest executable; each test case runs in its own process through
# gtest_discover_tests, and the whole executable runs once more in one process
# (in N shards, NAME.whole.0 to NAME.whole.N-1, when its whole run is long).
# ENV entries come after the common environment, so they override it. LABELS
# go on every test case ("jvm": it runs a Java VM, whose own threads are not
# for ThreadSanitizer to judge, so the ThreadSanitizer run leaves it out).
function(tasselfin_test name)
  cmake_parse_arguments(T "" "WHOLE_SHARDS" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # test_support holds the main (with the per-test resets of support/TestStart.h).
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock)
  # The sanitizer defaults and environment that let the executable run alone as CTest runs it.
  if("jvm" IN_LIST T_LABELS)
    target_link_libraries(${name} PRIVATE test_environment_jvm)
  else()
    target_link_libraries(${name} PRIVATE test_environment_plain)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The folders this build was configured with, for runs outside CTest's environment.
  target_compile_definitions(${name} PRIVATE TASSELFIN_BUILD_ROOT="${PROJECT_BINARY_DIR}"
                                             TASSELFIN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  set(env
    SDL_VIDEODRIVER=dummy
    SDL_AUDIODRIVER=dummy
    TASSELFIN_TEST_FONT=${TASSELFIN_TEST_FONT}
    TASSELFIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    TASSELFIN_BINARY_DIR=${PROJECT_BINARY_DIR}
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ${T_ENV})
  # The environment goes in through `env` as the test's launcher: discovery
  # and every test run then see the whole list (a list-valued ENVIRONMENT
  # property does not survive test discovery intact).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS "${T_LABELS}")
  # The same executable run whole, in a shuffled order (gtest prints the seed): a test that
  # leans on what an earlier one left in a singleton, a counter or the clock fails here, where
  # the one-process-per-test runs above cannot see it. `ctest -L whole` runs these alone.
  # Sharded, each shard is one process over its part of the tests (GoogleTest deals them out),
  # so that no CTest test runs long enough to hold up a parallel run.
  if(NOT T_WHOLE_SHARDS OR T_WHOLE_SHARDS LESS 2)
    add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle)
    set_tests_properties(${name}.whole PROPERTIES LABELS "whole;${T_LABELS}" TIMEOUT 600)
    return()
  endif()
  math(EXPR last "${T_WHOLE_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}.whole.${index} COMMAND ${name} --gtest_shuffle)
    set_tests_properties(${name}.whole.${index} PROPERTIES
      LABELS "whole;${T_LABELS}" TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_WHOLE_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# tasselfin_test_folder(NAME DIR [WHOLE_SHARDS N] LIBS...)
# Every *.cpp of one tests/ subfolder becomes one executable.
function(tasselfin_test_folder name dir)
  cmake_parse_arguments(F "" "WHOLE_SHARDS" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${dir}: a test folder without sources would drop suite ${name}")
  endif()
  tasselfin_test(${name} SOURCES ${sources} LIBS ${F_UNPARSED_ARGUMENTS}
                 WHOLE_SHARDS ${F_WHOLE_SHARDS})
endfunction()
