# The desktop host run as a real process: headless scripted sessions whose shots
# are read back as PNGs; and once in the test's own process, with a stand-in
# application, where the leak checker sees what a session leaves behind. The host embeds a Java VM and inherits the test's
# environment, so it runs with the JVM tests' sanitizer settings.

tasselfin_test(test_desktop_host
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desktop_host.cpp ${CMAKE_CURRENT_LIST_DIR}/test_host_script.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_desktop_platform.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_host_quit_mid_download.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_alsa_messages.cpp
  LIBS tasselfin_desktop game engine test_support
  ENV ${TASSELFIN_JVM_TEST_ENV}
  LABELS jvm
  WHOLE_SHARDS 8)
add_dependencies(test_desktop_host tasselfin)
target_compile_definitions(test_desktop_host PRIVATE
  TASSELFIN_HOST_EXECUTABLE="$<TARGET_FILE:tasselfin>")
target_compile_definitions(test_desktop_host PRIVATE TASSELFIN_PACK_DIR="${CMAKE_BINARY_DIR}/assets")
target_link_libraries(test_desktop_host PRIVATE SQLite::SQLite3)
add_dependencies(test_desktop_host asset_pack)
