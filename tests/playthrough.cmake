# The playthrough (playthrough/yard.play): the whole game on the headless
# host, step by step from a fresh data folder, checked by playthrough/check.py.
# The host runs a Java VM, so it takes the JVM tests' sanitizer settings.
find_program(TASSELFIN_PYTHON python3 REQUIRED)
add_test(NAME playthrough
  COMMAND ${TASSELFIN_PYTHON} ${PROJECT_SOURCE_DIR}/playthrough/check.py
          --host $<TARGET_FILE:tasselfin> --pack ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(playthrough PROPERTIES
  LABELS jvm
  TIMEOUT 300
  ENVIRONMENT "${TASSELFIN_JVM_TEST_ENV}")
