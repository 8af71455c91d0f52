# Java test programs and the harness that runs them (host tree).
#
# brevanic_java_tests(<name> SOURCE_DIR <dirs...> [SOURCES <files...>] [TESTS <classes...>]
#                     [PLATFORM_TESTS <classes...>] [EXPECTED <file> STATUS <n>]
#                     [GENERATOR <script>])
#   Compiles the programs under SOURCE_DIR (and the generated SOURCES) together with the test
#   harness into one class folder, the CLASS_DIR property of the target <name>_classes,
#   against the platform classes, so that they use only what the platform has (the folder
#   serves as program classes of the image and runs on OpenJDK). The ctest entry
#   <name>.classcheck loads, links and verifies every class of the folder with our own front
#   end. With TESTS, adds the entry <name>.jdk: the harness runs those test classes on the
#   host's OpenJDK, which proves the tests themselves before brevanic runs them; with
#   EXPECTED, the harness's report must instead read as that file and its exit status be N.
#   The files <name>.tests and <name>.platform-tests list the TESTS and the PLATFORM_TESTS
#   (tests of what this platform defines on its own, which the JDK does not share), one
#   class a line, for the ARM tree, which runs the suite on brevanic (tests/native/runtime).
#   GENERATOR is handed to brevanic_java_classes (class files written after the compile).
find_package(Java 17 REQUIRED COMPONENTS Runtime)
set(BREVANIC_JAVA_HARNESS_DIR "${CMAKE_SOURCE_DIR}/tests/java/harness/harness")
set(BREVANIC_JAVADIFF "${CMAKE_SOURCE_DIR}/tests/java/diff/javadiff")

# The host JDK's classes for ecj (through the JDK's jrt-fs.jar), for programs that run on
# the host only, such as generators of test tables.
get_filename_component(java_home "${Java_JAVA_EXECUTABLE}" REALPATH)
get_filename_component(java_home "${java_home}" DIRECTORY)
get_filename_component(java_home "${java_home}" DIRECTORY)
set(BREVANIC_HOST_JDK_CLASSES "${java_home}/lib/jrt-fs.jar")

function(brevanic_java_tests name)
  cmake_parse_arguments(T "" "EXPECTED;STATUS;GENERATOR" "SOURCE_DIR;SOURCES;TESTS;PLATFORM_TESTS" ${ARGN})
  set(generator)
  if(T_GENERATOR)
    set(generator GENERATOR "${T_GENERATOR}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_classes")
  brevanic_java_classes(${name}_classes
    SOURCE_DIR ${T_SOURCE_DIR} "${BREVANIC_JAVA_HARNESS_DIR}"
    SOURCES ${T_SOURCES}
    ${generator}
    OUTPUT_DIR "${dir}"
    CLASSPATH "${CMAKE_BINARY_DIR}/classes/platform"
    DEPENDS platform_classes "${CMAKE_BINARY_DIR}/classes/platform_classes.stamp")
  add_test(NAME ${name}.classcheck
    COMMAND classcheck --platform "${CMAKE_BINARY_DIR}/classes/platform" "${dir}")
  set_tests_properties(${name}.classcheck PROPERTIES
    PASS_REGULAR_EXPRESSION "^[1-9][0-9]* classes checked, 0 failed\n$")
  foreach(list TESTS PLATFORM_TESTS)
    string(TOLOWER "${list}" file)
    string(REPLACE "_" "-" file "${file}")
    list(JOIN T_${list} "\n" lines)
    file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}.${file}" CONTENT "${lines}\n")
  endforeach()
  if(T_TESTS AND T_EXPECTED)
    add_test(NAME ${name}.jdk
      COMMAND ${PYTHON3} "${BREVANIC_JAVADIFF}" --vm "${Java_JAVA_EXECUTABLE} -cp"
              --expected "${T_EXPECTED}" --status ${T_STATUS} "${dir}" harness.Main ${T_TESTS})
  elseif(T_TESTS)
    add_test(NAME ${name}.jdk COMMAND ${Java_JAVA_EXECUTABLE} -cp "${dir}" harness.Main ${T_TESTS})
  endif()
endfunction()
