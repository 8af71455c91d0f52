# GoogleTest and the test helpers of both trees.
#
# Where a test runs: a test of portable code builds in the host tree only; the ARM tree builds
# what behaves differently on the target: assembly, generated code run for real, the
# arithmetic and atomics as compiled for ARMv5, char signedness and the 32-bit C library. So
# brevanic_add_test() names the host sources and, separately, the sources (often a few files
# of the same test) that also run on ARM.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # Built from Debian's source package for the target.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Its build looks for Python, which only its own tests use (not built here).
  set(CMAKE_DISABLE_FIND_PACKAGE_Python ON)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  unset(CMAKE_DISABLE_FIND_PACKAGE_Python)
  # The framework's own speed does not matter under qemu; -O1 compiles it in two thirds of
  # the time -O2 takes.
  target_compile_options(gtest PRIVATE -O1)
  target_compile_options(gtest_main PRIVATE -O1)
else()
  # The host's own build of it (libgtest-dev).
  find_package(GTest REQUIRED)
endif()

# One precompiled header per tree, reused by every test executable: GoogleTest and the
# standard headers most tests include, so that a test file compiles only its own code.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/test_pch.cpp" CONTENT "")
add_library(brevanic_test_pch OBJECT "${CMAKE_BINARY_DIR}/test_pch.cpp")
target_link_libraries(brevanic_test_pch PRIVATE GTest::gtest)
# Test code only drives the code under test, which keeps its own flags. On the host it is
# compiled without optimisation: half the compile time. The cross compiler gains less from
# that and its generated test code would run slower under qemu, so ARM test code is compiled
# at -O1 (an eighth less than -O2). The shared header must match.
if(CMAKE_CROSSCOMPILING)
  set(BREVANIC_TEST_COMPILE_OPTIONS -O1)
else()
  set(BREVANIC_TEST_COMPILE_OPTIONS -O0)
endif()
target_compile_options(brevanic_test_pch PRIVATE ${BREVANIC_TEST_COMPILE_OPTIONS})
target_precompile_headers(brevanic_test_pch PRIVATE
  <gtest/gtest.h> <algorithm> <cstdint> <cstdlib> <cstring> <functional> <map> <memory>
  <string> <thread> <vector>)

# brevanic_add_test(<name> [SOURCES <files...>] [ARM | ARM_SOURCES <files...>]
#                   [LIBS <targets...>] [DEFINITIONS <definitions...>] [TIMEOUT <seconds>])
# One GoogleTest executable whose cases ctest discovers when it runs (DISCOVERY_MODE
# PRE_TEST) and runs one process per case (under qemu-arm in the ARM tree, through
# CMAKE_CROSSCOMPILING_EMULATOR). The host tree builds it from SOURCES; the ARM tree from
# ARM_SOURCES, or from SOURCES as well with ARM. Without either it is a host test only, and
# the ARM tree has no such target: give its compile definitions here (DEFINITIONS), or
# guard further settings with if(TARGET <name>).
function(brevanic_add_test name)
  cmake_parse_arguments(T "ARM" "TIMEOUT" "SOURCES;ARM_SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    if(T_ARM)
      set(sources ${T_SOURCES})
    else()
      set(sources ${T_ARM_SOURCES})
    endif()
  else()
    set(sources ${T_SOURCES})
  endif()
  if(NOT sources)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  target_compile_options(${name} PRIVATE ${BREVANIC_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM brevanic_test_pch)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "BREVANIC_TEST_DATA=${BREVANIC_TEST_DATA}")
endfunction()

# How long ctest runs each fuzz target. Short by default so that the test command stays
# within its budget; a long run sets it higher (-DBREVANIC_FUZZ_SECONDS=3600) or runs the
# fuzzer by hand with -max_total_time.
set(BREVANIC_FUZZ_SECONDS 10 CACHE STRING "seconds each fuzz target runs under ctest")

# brevanic_add_fuzzer(<name> SOURCES <files...> [INSTRUMENT <libraries...>])
# A libFuzzer target for the host tree (clang) with the address and undefined-behaviour
# sanitizers. The libraries named under INSTRUMENT are linked as instrumented copies compiled
# from their own sources (once per library, whichever fuzzers use them), so the fuzzer sees
# their code with coverage and the sanitizers.
set(BREVANIC_SANITIZE -fsanitize=fuzzer,address,undefined)
function(brevanic_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;INSTRUMENT" ${ARGN})
  set(instrumented)
  foreach(lib ${F_INSTRUMENT})
    set(copy ${lib}_instrumented)
    list(APPEND instrumented ${copy})
    if(TARGET ${copy})
      continue()
    endif()
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(lib_sources ${lib} SOURCES)
    set(sources)
    foreach(s ${lib_sources})
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY "${dir}")
      list(APPEND sources "${s}")
      # A file the library keeps out of its batches stays out of the copy's.
      get_source_file_property(skip "${s}" DIRECTORY "${dir}" SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        set_source_files_properties("${s}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    add_library(${copy} OBJECT ${sources})
    # Sources the library generates are made by the library's own rules, before the copy.
    add_dependencies(${copy} ${lib})
    # The copies compile in batches when the library's own files do.
    get_target_property(unity ${lib} UNITY_BUILD)
    set_target_properties(${copy} PROPERTIES UNITY_BUILD ${unity})
    target_include_directories(${copy} PRIVATE ${CMAKE_SOURCE_DIR}/native
      $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${copy} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
    target_compile_options(${copy} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_OPTIONS>
      ${BREVANIC_SANITIZE} -fno-sanitize-recover=all)
  endforeach()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/native)
  target_compile_options(${name} PRIVATE ${BREVANIC_SANITIZE} -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE ${BREVANIC_SANITIZE})
  target_link_libraries(${name} PRIVATE ${instrumented})
endfunction()
