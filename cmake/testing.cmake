# GoogleTest from Debian's source package, built for the tree's own target, and
# brevanic_add_test(): one GoogleTest executable whose cases ctest runs one by one
# (under qemu-arm in the ARM tree, through CMAKE_CROSSCOMPILING_EMULATOR).
include(GoogleTest)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# brevanic_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <seconds>])
function(brevanic_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "BREVANIC_SHARED=${BREVANIC_SHARED}")
endfunction()
