# Runs the Crash program with KIND as its argument and checks the crash report: the fault,
# the Java frames from the one that called the native out to main, and status 128 + 11.
file(REMOVE_RECURSE "${HOME}")
file(MAKE_DIRECTORY "${HOME}")
set(ENV{BREVANIC_HOME} "${HOME}")
# Headless, whatever display the caller has.
unset(ENV{DISPLAY})
set(ENV{BREVANIC_TEST_EXIT} "1")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${KIND}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
set(hex "0x[0-9a-f]+")
string(CONCAT expected
  "^\\[JAVA\\]before\n"
  "brevanic: fatal SIGSEGV \\(signal 11\\) at address ${hex}, pc ${hex}, lr ${hex}\n"
  "Java frames of the running thread:\n"
  "\tat Crash\\.deeper \\(pc ${hex}\\)\n"
  "\tat Crash\\.deeper \\(pc ${hex}\\)\n"
  "\tat Crash\\.main \\(pc ${hex}\\)\n$")
if(NOT output MATCHES "${expected}")
  message(FATAL_ERROR "unexpected crash report:\n${output}")
endif()
if(NOT status STREQUAL "139")
  message(FATAL_ERROR "exit status ${status}, expected 139")
endif()
