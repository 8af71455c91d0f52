# Runs a program runtime in test exit mode and compares its standard output with EXPECTED
# and its exit status with STATUS.
set(ENV{BREVANIC_HOME} "${HOME}")
set(ENV{BREVANIC_TEST_EXIT} "1")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs.\n--- expected\n${expected}--- got\n${output}--- errors\n${errors}")
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n${errors}")
endif()
