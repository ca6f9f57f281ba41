# The application's life cycle, the album's share and the yard's camera against a real embedded
# JVM: the library entry hands the host's VM to the engine, and the recording
# host activity (built for tests/jvm) observes every call in order. One VM per
# process.

get_target_property(app_recording_jar tasselfin_recording_host_jar JAR_FILE)
# The JVM tests' environment: the VM handles SIGSEGV itself, and what it keeps until the
# process ends is not ours to free.
tasselfin_test(test_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_app_notifications.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_book_share.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_camera_host.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_store_review.cpp
  LIBS game tasselfin_desktop test_support
  ENV ${TASSELFIN_JVM_TEST_ENV}
  LABELS jvm
  WHOLE_SHARDS 2)
add_dependencies(test_app tasselfin_recording_host_jar)
target_compile_definitions(test_app PRIVATE
  TASSELFIN_RECORDING_HOST_JAR="${app_recording_jar}")
