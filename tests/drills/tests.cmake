# The kill drill (tools/drills/kill) as CI runs it: a short round of 20 kills of
# the headless host, half over kept data folders, half over fresh ones. The host
# runs a Java VM, so the round takes the JVM tests' label and signal settings; it
# leaves leaks to the other host tests, as the leak check at each exit scans the
# VM's heap for most of a second. Beside it, the drill's own checks against
# folders broken on purpose.

find_program(TASSELFIN_PYTHON python3 REQUIRED)
add_test(NAME kill_drill
  COMMAND ${TASSELFIN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/drills/kill
          --host $<TARGET_FILE:tasselfin> --pack ${CMAKE_BINARY_DIR}/assets --kills 20
          --jobs 5 --folders 3)
set_tests_properties(kill_drill PROPERTIES
  LABELS jvm
  TIMEOUT 300
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=0")

add_test(NAME kill_drill_checks
  COMMAND ${TASSELFIN_PYTHON} ${PROJECT_SOURCE_DIR}/tests/drills/test_kill_checks.py
          ${CMAKE_BINARY_DIR}/assets)

# A short round of the kill points: a few points of each step whose deal is one transaction,
# spread from the step's first write to its last. The steps are listed here so that one can be
# held out while its deal is not yet whole.
set(TASSELFIN_KILL_POINT_STEPS purchase exchange gift login putaway shop photo)
list(JOIN TASSELFIN_KILL_POINT_STEPS "," kill_point_steps)
add_test(NAME kill_points
  COMMAND ${TASSELFIN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/drills/kill
          --host $<TARGET_FILE:tasselfin> --pack ${CMAKE_BINARY_DIR}/assets
          --points ${kill_point_steps} --sample 4 --jobs 4)
set_tests_properties(kill_points PROPERTIES
  LABELS jvm
  TIMEOUT 300
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=0")
