# The host bridge against a real embedded VM, one VM per test process (the recording host and
# the host that lacks methods, both built for the JVM tests in tests/jvm/tests.cmake), and the
# library constants against the files outside it that must agree with them.

get_target_property(bridge_recording_jar tasselfin_recording_host_jar JAR_FILE)
get_target_property(bridge_partial_jar tasselfin_partial_host_jar JAR_FILE)

# The JVM tests' environment: the VM's own SIGSEGV handling and what it keeps until the
# process ends are not for the sanitizers to judge.
tasselfin_test(test_bridge
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_native_bridge.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_constants.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_phone_store.cpp
  LIBS game tasselfin_desktop test_support
  ENV ${TASSELFIN_JVM_TEST_ENV}
  LABELS jvm)
add_dependencies(test_bridge tasselfin_recording_host_jar tasselfin_partial_host_jar)
target_compile_definitions(test_bridge PRIVATE
  TASSELFIN_RECORDING_HOST_JAR="${bridge_recording_jar}"
  TASSELFIN_PARTIAL_HOST_JAR="${bridge_partial_jar}")
