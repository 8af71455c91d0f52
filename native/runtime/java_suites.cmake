# The harness suites of tests/java on brevanic.
#
#   brevanic_java_suite(<name> TORTURE <mode>... [FOLDER <folder>]
#                       [EXPECTED <file> STATUS <n>] [WAITING_FOR <what>])
#
# builds a runtime whose image holds the suite's class folder (compiled in the host tree
# under tests/java/<folder>, by default tests/java/<name>) with harness.Main as main class,
# and adds the ctest entries
#   <name>.brevanic              the suite's tests against OpenJDK through javadiff (with
#                                EXPECTED, against that report and exit status), and its
#                                platform tests, which must all pass (run_suite.cmake)
#   <name>.brevanic_<kind>_torture  the same under each torture mode (BREVANIC_GC_TORTURE:
#                                collect[:N], compact[:N], move[:N]; collect is named gc)
# An interval (mode:N) keeps a run that allocates much within a few seconds under qemu. A
# suite WAITING_FOR something the runtime does not have yet is built, and its entries are
# registered disabled until the argument goes.
find_program(BREVANIC_JAVA java REQUIRED)
find_program(PYTHON3 python3 REQUIRED)

function(brevanic_java_suite name)
  cmake_parse_arguments(S "" "FOLDER;EXPECTED;STATUS;WAITING_FOR" "TORTURE" ${ARGN})
  if(NOT S_FOLDER)
    set(S_FOLDER ${name})
  endif()
  set(dir "${BREVANIC_HOST_TREE}/tests/java/${S_FOLDER}")
  set(runtime brevanic_suite_${name})
  brevanic_program_runtime(${runtime} CLASS_DIR "${dir}/${name}_classes" MAIN harness.Main
    DEPENDS "${dir}/${name}_classes.stamp")
  foreach(torture "" ${S_TORTURE})
    set(test ${name}.brevanic)
    if(torture)
      string(REGEX REPLACE ":.*" "" kind "${torture}")
      string(REPLACE "collect" "gc" kind "${kind}")
      set(test ${name}.brevanic_${kind}_torture)
    endif()
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} "-DRUNTIME=$<TARGET_FILE:${runtime}>"
              "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DSUITE_DIR=${dir}" "-DNAME=${name}"
              "-DJAVA=${BREVANIC_JAVA}" "-DPYTHON=${PYTHON3}"
              "-DJAVADIFF=${CMAKE_SOURCE_DIR}/tests/java/diff/javadiff"
              "-DHOME=${CMAKE_CURRENT_BINARY_DIR}/${test}-home" "-DTORTURE=${torture}"
              "-DEXPECTED=${S_EXPECTED}" "-DSTATUS=${S_STATUS}"
              -P "${CMAKE_CURRENT_SOURCE_DIR}/run_suite.cmake")
    if(S_WAITING_FOR)
      set_tests_properties(${test} PROPERTIES DISABLED TRUE)
    endif()
  endforeach()
endfunction()

# Every mode before every allocation: the suites allocate little, so each run stays within
# a few seconds under qemu.
set(torture collect compact move)
brevanic_java_suite(language TORTURE ${torture})
brevanic_java_suite(lang TORTURE ${torture})
brevanic_java_suite(arithmetic TORTURE ${torture})
brevanic_java_suite(harness_check TORTURE ${torture} FOLDER harness
  EXPECTED "${CMAKE_SOURCE_DIR}/tests/java/harness/harness_check.out" STATUS 1)
