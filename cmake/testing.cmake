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

# brevanic_add_fuzzer(<name> SOURCES <files...> [INSTRUMENT <libraries...>])
# A libFuzzer target for the host tree (clang) with the address and undefined-behaviour
# sanitizers. The libraries named under INSTRUMENT are compiled into it from their own
# sources, so the fuzzer sees their code with coverage and the sanitizers.
function(brevanic_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;INSTRUMENT" ${ARGN})
  set(sources ${F_SOURCES})
  foreach(lib ${F_INSTRUMENT})
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(lib_sources ${lib} SOURCES)
    foreach(s ${lib_sources})
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY "${dir}")
      list(APPEND sources "${s}")
    endforeach()
  endforeach()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/native)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                                         -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
