# Helpers shared by every folder's CMakeLists.

# tasselfin_test(NAME SOURCES... [LIBS libs...] [ENV VAR=value...] [LABELS labels...])
# One GoogleTest executable; each test case runs in its own process through
# gtest_discover_tests, so process-wide singletons start fresh in every test.
# ENV entries come after the common environment, so they override it. LABELS
# go on every test case ("jvm": it runs a Java VM, whose own threads are not
# for ThreadSanitizer to judge, so the ThreadSanitizer run leaves it out).
function(tasselfin_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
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
endfunction()

# tasselfin_test_folder(NAME DIR LIBS...)
# Every *.cpp of one tests/ subfolder becomes one executable.
function(tasselfin_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    tasselfin_test(${name} SOURCES ${sources} LIBS ${ARGN})
  endif()
endfunction()
