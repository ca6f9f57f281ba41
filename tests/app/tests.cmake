# The application's life cycle against a real embedded JVM: the library entry
# hands the host's VM to the engine, and the recording host activity (built for
# tests/jvm) observes every notification call in order. One VM per process.

if(TARGET game AND TARGET tasselfin_recording_host_jar AND TARGET tasselfin_desktop)
  get_target_property(app_recording_jar tasselfin_recording_host_jar JAR_FILE)
  add_executable(test_app ${CMAKE_CURRENT_LIST_DIR}/test_app_notifications.cpp)
  target_link_libraries(test_app PRIVATE game tasselfin_desktop test_support GTest::gtest
                        GTest::gtest_main)
  target_include_directories(test_app PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_dependencies(test_app tasselfin_recording_host_jar)
  target_compile_definitions(test_app PRIVATE
    TASSELFIN_RECORDING_HOST_JAR="${app_recording_jar}")
  # As for the JVM tests: the VM handles SIGSEGV itself, and what it keeps until the process ends
  # is not ours to free; the environment goes in through a launcher.
  set_target_properties(test_app PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TASSELFIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/jvm/lsan-jvm.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  gtest_discover_tests(test_app DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
