# The kill drill (tools/drills/kill) as CI runs it: a short round of 20 kills of
# the headless host, half over kept data folders, half over fresh ones. The host
# runs a Java VM, so the round takes the JVM tests' sanitizer settings and label.
# Beside it, the drill's own checks against folders broken on purpose.

find_program(TASSELFIN_PYTHON python3 REQUIRED)
if(TARGET tasselfin)
add_test(NAME kill_drill
  COMMAND ${TASSELFIN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/drills/kill
          --host $<TARGET_FILE:tasselfin> --pack ${CMAKE_BINARY_DIR}/assets --kills 20)
set_tests_properties(kill_drill PROPERTIES
  LABELS jvm
  TIMEOUT 300
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${TASSELFIN_JVM_TEST_ENV}")
endif()

add_test(NAME kill_drill_checks
  COMMAND ${TASSELFIN_PYTHON} ${PROJECT_SOURCE_DIR}/tests/drills/test_kill_checks.py
          ${CMAKE_BINARY_DIR}/assets)
