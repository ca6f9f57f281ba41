# The JVM tests: real JNI against a real embedded VM, one VM per test process.
# Three host jars share the host activity's class path: the desktop host
# (built in desktop/), a recording host and one that lacks some methods.

set(CMAKE_JAVA_COMPILE_FLAGS --release 17)
add_jar(tasselfin_recording_host_jar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java/recording/org/tasselfin/host/HostActivity.java
  OUTPUT_NAME recording-host
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jvm/recording)
add_jar(tasselfin_partial_host_jar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java/partial/org/tasselfin/host/HostActivity.java
  OUTPUT_NAME partial-host
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jvm/partial)
get_target_property(recording_jar tasselfin_recording_host_jar JAR_FILE)
get_target_property(partial_jar tasselfin_partial_host_jar JAR_FILE)

# The VM handles SIGSEGV itself (null checks, safepoints), so AddressSanitizer must leave that
# signal to it; what the VM keeps until the process ends is not ours to free.
set(TASSELFIN_JVM_TEST_ENV
  ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1:abort_on_error=0
  LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-jvm.supp:print_suppressions=0)
tasselfin_test(test_jvm
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_jvm.cpp
  LIBS tasselfin_desktop engine test_support
  ENV ${TASSELFIN_JVM_TEST_ENV}
  LABELS jvm)
add_dependencies(test_jvm tasselfin_host_jar tasselfin_recording_host_jar tasselfin_partial_host_jar)
target_compile_definitions(test_jvm PRIVATE
  TASSELFIN_HOST_JAR="${TASSELFIN_HOST_JAR}"
  TASSELFIN_RECORDING_HOST_JAR="${recording_jar}"
  TASSELFIN_PARTIAL_HOST_JAR="${partial_jar}")
