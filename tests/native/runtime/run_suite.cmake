# Runs a harness suite on a runtime whose image holds the suite's class folder with
# harness.Main as main class: the tests of <SUITE_DIR>/<NAME>.tests through javadiff against
# OpenJDK (or, with EXPECTED, against that report and the exit status STATUS), then those of
# <NAME>.platform-tests, which only this platform passes, against "N passed, 0 failed".
# The OpenJDK side runs once per suite and harness options: with WRITE_REFERENCE set, only it
# runs and writes its report to that file (and its exit status beside it, .status); every
# other run compares with the report REFERENCE names.
# TORTURE, when set, is the collector's torture mode; HARNESS_OPTIONS go to harness.Main
# before the test classes. With JAR, RUNTIME is the plain runtime and the classes come from
# that JAR, copied into the device root and compiled on the device ("-jar"); only the tests
# compared with OpenJDK run then. With STORE as well, the suite goes through its compiled-code
# store ("-suite"): the tests run twice, compiled into the store and loaded from it.
cmake_minimum_required(VERSION 3.25)
set(ENV{BREVANIC_HOME} "${HOME}")
# Headless, whatever display the caller has.
unset(ENV{DISPLAY})
set(ENV{BREVANIC_TEST_EXIT} "1")
if(TORTURE)
  set(ENV{BREVANIC_GC_TORTURE} "${TORTURE}")
endif()
list(JOIN EMULATOR " " emulator)
set(classes "${SUITE_DIR}/${NAME}_classes")
# The runtime's command line holds at most 19 arguments after the program name.
separate_arguments(harness_options UNIX_COMMAND "${HARNESS_OPTIONS}")
list(LENGTH harness_options option_count)
set(runtime_command "${emulator} ${RUNTIME}")
if(JAR)
  file(COPY "${JAR}" DESTINATION "${HOME}/root")
  get_filename_component(jar_name "${JAR}" NAME)
  set(launch -jar)
  if(STORE)
    set(launch -suite)
  endif()
  set(runtime_command "${runtime_command} ${launch} /${jar_name} harness.Main")
  math(EXPR option_count "${option_count} + 3")
endif()
math(EXPR max_tests "19 - ${option_count}")

function(run_tests list)
  file(STRINGS "${SUITE_DIR}/${NAME}.${list}" tests)
  list(LENGTH tests count)
  if(count EQUAL 0)
    return()
  endif()
  if(count GREATER max_tests)
    message(FATAL_ERROR "${NAME}.${list}: ${count} test classes, at most ${max_tests} fit a command line")
  endif()
  if(list STREQUAL "tests" AND EXPECTED)
    set(expected --expected "${EXPECTED}" --status "${STATUS}")
  elseif(list STREQUAL "tests")
    file(READ "${REFERENCE}.status" reference_status)
    string(STRIP "${reference_status}" reference_status)
    set(expected --expected "${REFERENCE}" --status "${reference_status}")
  elseif(list STREQUAL "platform-tests")
    set(expected_file "${HOME}/${list}.out")
    file(WRITE "${expected_file}" "${count} passed, 0 failed\n")
    set(expected --expected "${expected_file}")
  endif()
  execute_process(
    COMMAND "${PYTHON}" "${JAVADIFF}" --runtime "${runtime_command}"
            ${expected} "${classes}" harness.Main ${harness_options} ${tests}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${NAME}.${list}: ${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NAME}.${list} differs on brevanic")
  endif()
endfunction()

file(MAKE_DIRECTORY "${HOME}")
if(WRITE_REFERENCE)
  file(STRINGS "${SUITE_DIR}/${NAME}.tests" tests)
  file(REMOVE "${WRITE_REFERENCE}" "${WRITE_REFERENCE}.status")
  if(tests)
    get_filename_component(reference_dir "${WRITE_REFERENCE}" DIRECTORY)
    file(MAKE_DIRECTORY "${reference_dir}")
    execute_process(
      COMMAND "${PYTHON}" "${JAVADIFF}" --jdk "${JAVA} -cp" --write-reference "${WRITE_REFERENCE}"
              "${classes}" harness.Main ${harness_options} ${tests}
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message("${NAME}: ${output}")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${NAME}: OpenJDK did not run")
    endif()
  endif()
  return()
endif()
run_tests(tests)
if(STORE)
  run_tests(tests)
endif()
# Platform tests reach platform internals, which a suite cannot link against.
if(NOT JAR)
  run_tests(platform-tests)
endif()
