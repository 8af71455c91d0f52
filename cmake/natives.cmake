# Native methods' entries (ARM tree). A native's C++ body carries the line
# "// @native <class>.<method> <descriptor>" just before its definition; the entry stub
# under the symbol the class image binds the method to is generated from those lines and a
# natives table (tools/natives/natives_assembly.py): classes/natives.txt for the platform's
# classes, tests/java/natives.txt for the test programs' own natives.
#
#   brevanic_native_entries(<target> [TABLE <natives table>] SOURCES <files with bodies...>)
#       adds the generated stubs of the bodies in the files to the library <target>
#   brevanic_check_native_tables()
#       after every library: a build step that fails unless each method of a table has
#       exactly one body among the files given for that table, and each body a method

set(BREVANIC_PLATFORM_NATIVES "${CMAKE_SOURCE_DIR}/classes/natives.txt")
set(BREVANIC_TEST_NATIVES "${CMAKE_SOURCE_DIR}/tests/java/natives.txt")
set(BREVANIC_NATIVES_TOOL "${CMAKE_SOURCE_DIR}/tools/natives/natives_assembly.py")

function(brevanic_native_entries target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TABLE" "SOURCES")
  if(NOT arg_TABLE)
    set(arg_TABLE "${BREVANIC_PLATFORM_NATIVES}")
  endif()
  set(sources)
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH source NORMALIZE)
    list(APPEND sources "${source}")
  endforeach()
  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries.S")
  add_custom_command(OUTPUT "${entries}"
    COMMAND ${PYTHON3} "${BREVANIC_NATIVES_TOOL}" entries "${arg_TABLE}" "${entries}" ${sources}
    DEPENDS "${BREVANIC_NATIVES_TOOL}" "${arg_TABLE}" ${sources}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Generating the native entries of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${entries}")
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/native")
  set_property(GLOBAL APPEND PROPERTY BREVANIC_NATIVE_TABLES "${arg_TABLE}")
  set_property(GLOBAL APPEND PROPERTY "BREVANIC_NATIVE_BODIES ${arg_TABLE}" ${sources})
endfunction()

function(brevanic_check_native_tables)
  get_property(tables GLOBAL PROPERTY BREVANIC_NATIVE_TABLES)
  list(REMOVE_DUPLICATES tables)
  set(stamps)
  foreach(table IN LISTS tables)
    get_property(sources GLOBAL PROPERTY "BREVANIC_NATIVE_BODIES ${table}")
    cmake_path(GET table PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${CMAKE_SOURCE_DIR}")
    string(REPLACE "/" "_" name "${folder}")
    set(stamp "${CMAKE_BINARY_DIR}/natives_checked_${name}.stamp")
    add_custom_command(OUTPUT "${stamp}"
      COMMAND ${PYTHON3} "${BREVANIC_NATIVES_TOOL}" check "${table}" "${stamp}" ${sources}
      DEPENDS "${BREVANIC_NATIVES_TOOL}" "${table}" ${sources}
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
      COMMENT "Checking that every native of ${folder}/natives.txt has one body"
      VERBATIM)
    list(APPEND stamps "${stamp}")
  endforeach()
  add_custom_target(natives_checked ALL DEPENDS ${stamps})
endfunction()
