# Both sides of the protocols that native code and class code share, written from their one
# declaration by tools/events/generate_protocol.py: the Java constants of a C++ header, and
# the event lists that native code posts and class code decodes (their format: the head of
# native/forms/form_events.txt).
set(BREVANIC_GENERATE_PROTOCOL "${CMAKE_SOURCE_DIR}/tools/events/generate_protocol.py")

# brevanic_java_constants(<output .java> <header under native/> <package.Type> <doc>)
# The header's `inline constexpr std::int32_t k...` (and `std::string_view k...`) lines as a
# final class of constants.
function(brevanic_java_constants output header type doc)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${PYTHON3} "${BREVANIC_GENERATE_PROTOCOL}" constants
            "${CMAKE_SOURCE_DIR}/native/${header}" "${output}" "${type}" "${doc}"
    DEPENDS "${BREVANIC_GENERATE_PROTOCOL}" "${CMAKE_SOURCE_DIR}/native/${header}"
    COMMENT "Generating ${type}"
    VERBATIM)
endfunction()

# brevanic_event_posters(<target> <declaration> <folder/name.h>)
# The C++ side: the header <folder/name.h> (codes and posters) and the posters' definitions,
# under the target's build folder, compiled into the target and included by its users.
function(brevanic_event_posters target declaration header)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
  string(REGEX REPLACE "\\.h$" "" stem "${generated}/${header}")
  add_custom_command(
    OUTPUT "${stem}.h" "${stem}.cpp"
    COMMAND ${PYTHON3} "${BREVANIC_GENERATE_PROTOCOL}" events-cpp
            "${CMAKE_CURRENT_SOURCE_DIR}/${declaration}" "${generated}" "${header}"
    DEPENDS "${BREVANIC_GENERATE_PROTOCOL}" "${CMAKE_CURRENT_SOURCE_DIR}/${declaration}"
    COMMENT "Generating ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE "${stem}.h" "${stem}.cpp")
  target_include_directories(${target} PUBLIC "${generated}")
endfunction()

# brevanic_event_decode(<output .java> <declaration under native/>)
# The class side: the abstract class with the codes and the typed decode.
function(brevanic_event_decode output declaration)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${PYTHON3} "${BREVANIC_GENERATE_PROTOCOL}" events-java
            "${CMAKE_SOURCE_DIR}/native/${declaration}" "${output}"
    DEPENDS "${BREVANIC_GENERATE_PROTOCOL}" "${CMAKE_SOURCE_DIR}/native/${declaration}"
    COMMENT "Generating ${output}"
    VERBATIM)
endfunction()
