# brevanic_java_classes(<target> SOURCE_DIR <dirs...> [SOURCES <files...>] OUTPUT_DIR <dir>
#                       [CLASSPATH <dirs...>] [DEPENDS <targets...>] [GENERATOR <script>])
# Compiles every .java under the SOURCE_DIR folders, and the SOURCES (generated ones), with ecj to CLDC 1.1 class files (version
# 45.3 with StackMap attributes) into OUTPUT_DIR. Without CLASSPATH the sources are compiled
# against themselves alone (the platform library); with it, against those class folders.
# GENERATOR, a python3 script, runs after the compile with OUTPUT_DIR as its argument, to
# write class files no compiler makes (over the ones compiled from stand-in sources). The
# folder is rebuilt from scratch when any source changes, so deleted sources leave no stale classes.
find_program(ECJ ecj REQUIRED)
# ecj runs for a few seconds at a time: the JVM's quick compiler alone halves its CPU time
# (the launcher passes JAVA_ARGS to the JVM). The first compile of the tree, the platform
# classes', writes the classes ecj loaded into a class-data archive, which every later
# compile maps instead of loading and verifying them again: a fifth of a compile's CPU time.
set(ECJ_ARCHIVE "${CMAKE_BINARY_DIR}/ecj.jsa")
set(ECJ_JVM_OPTIONS -XX:TieredStopAtLevel=1)
set(ECJ_COMMAND ${CMAKE_COMMAND} -E env "JAVA_ARGS=${ECJ_JVM_OPTIONS} -XX:SharedArchiveFile=${ECJ_ARCHIVE}" ${ECJ})

function(brevanic_java_classes target)
  cmake_parse_arguments(J "" "OUTPUT_DIR;GENERATOR" "SOURCE_DIR;SOURCES;CLASSPATH;DEPENDS" ${ARGN})
  list(TRANSFORM J_SOURCE_DIR APPEND "/*.java" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  list(APPEND sources ${J_SOURCES})
  if(J_CLASSPATH)
    list(JOIN J_CLASSPATH ":" cp)
    set(path_args -bootclasspath "${cp}")
  else()
    # ecj reads an empty folder as an empty boot class path: nothing but the sources.
    set(path_args -bootclasspath "${CMAKE_CURRENT_BINARY_DIR}/no-boot-classes")
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/no-boot-classes")
  endif()
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.sources")
  list(JOIN sources "\n" source_lines)
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${source_lines}\n")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
  set(generate)
  if(J_GENERATOR)
    set(generate COMMAND ${PYTHON3} "${J_GENERATOR}" "${J_OUTPUT_DIR}")
  endif()
  if(target STREQUAL "platform_classes")
    set(ecj ${CMAKE_COMMAND} -E env "JAVA_ARGS=${ECJ_JVM_OPTIONS} -XX:ArchiveClassesAtExit=${ECJ_ARCHIVE}" ${ECJ})
    set(outputs "${stamp}" "${ECJ_ARCHIVE}")
    set(archive)
  else()
    set(ecj ${ECJ_COMMAND})
    set(outputs "${stamp}")
    set(archive "${ECJ_ARCHIVE}")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${J_OUTPUT_DIR}"
    COMMAND ${ecj} -source 1.3 -target cldc1.1 ${path_args} -nowarn
            -encoding UTF-8 -d "${J_OUTPUT_DIR}" "@${list_file}"
    ${generate}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${sources} "${list_file}" ${J_DEPENDS} ${J_GENERATOR} ${archive}
    COMMENT "Compiling Java classes of ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
  if(archive)
    add_dependencies(${target} platform_classes)
  endif()
  set_target_properties(${target} PROPERTIES CLASS_DIR "${J_OUTPUT_DIR}")
endfunction()
