# The host bridge against a real embedded VM, one VM per test process (the recording host and
# the host that lacks methods, both built for the JVM tests in tests/jvm/tests.cmake), and the
# library constants against the files outside it that must agree with them.

if(TARGET game AND TARGET tasselfin_recording_host_jar AND TARGET tasselfin_partial_host_jar)
  get_target_property(bridge_recording_jar tasselfin_recording_host_jar JAR_FILE)
  get_target_property(bridge_partial_jar tasselfin_partial_host_jar JAR_FILE)

  add_executable(test_bridge ${CMAKE_CURRENT_LIST_DIR}/test_native_bridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_constants.cpp)
  target_link_libraries(test_bridge PRIVATE game tasselfin_desktop test_support engine GTest::gtest
    GTest::gtest_main)
  target_include_directories(test_bridge PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_dependencies(test_bridge tasselfin_recording_host_jar tasselfin_partial_host_jar)
  target_compile_definitions(test_bridge PRIVATE
    TASSELFIN_RECORDING_HOST_JAR="${bridge_recording_jar}"
    TASSELFIN_PARTIAL_HOST_JAR="${bridge_partial_jar}"
    TASSELFIN_SOURCE_DIR_FALLBACK="${PROJECT_SOURCE_DIR}")

  # The same launcher as the JVM tests: the VM's own SIGSEGV handling and what it keeps until
  # the process ends are not for the sanitizers to judge.
  set_target_properties(test_bridge PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/jvm/lsan-jvm.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  gtest_discover_tests(test_bridge DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
