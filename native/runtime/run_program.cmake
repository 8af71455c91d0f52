# Runs a program runtime in test exit mode and compares what it writes (standard output and
# the debug output on standard error, merged) with EXPECTED and its exit status with STATUS.
# TORTURE, when set, is the collector's torture mode; ARGS the program's command-line
# arguments, separated by "|".
set(ENV{BREVANIC_HOME} "${HOME}")
if(TORTURE)
  set(ENV{BREVANIC_GC_TORTURE} "${TORTURE}")
endif()
set(ENV{BREVANIC_TEST_EXIT} "1")
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs.\n--- expected\n${expected}--- got\n${output}")
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
