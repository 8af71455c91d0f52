# Program runtimes (ARM tree): a runtime whose image holds a folder of program classes
# besides the platform classes, and which runs a main class after the image's static
# initialisers (the test programs and the harness suites).
#
# Needs BREVANIC_IMAGE_BUILDER and BREVANIC_HOST_TREE (the host tree's image builder and
# platform classes), the runtime's library targets and BREVANIC_NATIVE_LIBRARIES (those that
# define runtime entries and natives, native/runtime/CMakeLists.txt).

# brevanic_program_image(<var> CLASS_DIR <dir> [DEPENDS <files>...])
# The class image of <dir>, built once per folder however many runtimes link it: sets <var>
# to the name of its object library (the assembled image), whose stand-ins archive is
# <var>_stubs and whose folder is the target's IMAGE_DIR property. DEPENDS names the stamp
# the host tree touches whenever it makes the folder again (always whole): the image follows
# the folder through it, so the folder is not globbed and a class added or gone does not
# configure this tree again.
function(brevanic_program_image var)
  cmake_parse_arguments(P "" "CLASS_DIR" "DEPENDS" ${ARGN})
  string(MD5 key "${P_CLASS_DIR}")
  string(SUBSTRING "${key}" 0 10 key)
  set(image brevanic_program_image_${key})
  set(${var} ${image} PARENT_SCOPE)
  if(TARGET ${image})
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/program-images/${key}")
  file(MAKE_DIRECTORY "${dir}")
  add_custom_command(
    OUTPUT "${dir}/image.stamp"
    BYPRODUCTS "${dir}/classimage.S" "${dir}/classimage_stubs.S" "${dir}/classimage.lst"
               "${dir}/image_layout.h"
    COMMAND "${BREVANIC_IMAGE_BUILDER}" --visible "${CMAKE_SOURCE_DIR}/classes/visible-by-name.txt"
            --program "${P_CLASS_DIR}" --output "${dir}" "${BREVANIC_HOST_TREE}/classes/platform"
    COMMAND ${CMAKE_COMMAND} -E touch "${dir}/image.stamp"
    DEPENDS "${BREVANIC_IMAGE_BUILDER}" "${BREVANIC_HOST_TREE}/classes/platform_classes.stamp"
            "${CMAKE_SOURCE_DIR}/classes/visible-by-name.txt" ${P_DEPENDS}
    COMMENT "Building the class image of ${P_CLASS_DIR}"
    VERBATIM)
  add_custom_target(${image}_build DEPENDS "${dir}/image.stamp")
  set_source_files_properties("${dir}/classimage.S" "${dir}/classimage_stubs.S"
    PROPERTIES GENERATED TRUE COMPILE_OPTIONS "${BREVANIC_IMAGE_ASM_OPTIONS}")
  add_library(${image} OBJECT "${dir}/classimage.S")
  add_dependencies(${image} ${image}_build)
  set_target_properties(${image} PROPERTIES IMAGE_DIR "${dir}")
  add_library(${image}_stubs STATIC "${dir}/classimage_stubs.S")
  add_dependencies(${image}_stubs ${image}_build)
endfunction()

# brevanic_program_runtime(<target> CLASS_DIR <dir> MAIN <class> [DEPENDS <files>...]
#                          [LIBS <libraries>...])
# A runtime whose image also holds every class file under <dir> as program classes and
# which runs <class>.main(String[]) after the image's static initialisers. LIBS define
# natives of program classes. DEPENDS: the class folder's stamp (above).
function(brevanic_program_runtime target)
  cmake_parse_arguments(P "" "CLASS_DIR;MAIN" "DEPENDS;LIBS" ${ARGN})
  brevanic_program_executable(${target} CLASS_DIR "${P_CLASS_DIR}" PROGRAMS "-" "${P_MAIN}"
    DEPENDS ${P_DEPENDS} LIBS ${P_LIBS})
endfunction()

# brevanic_program_runtimes(<target> CLASS_DIR <dir> MAINS <class>... [DEPENDS <files>...])
# The runtimes of one class folder that differ only in their main class, linked once: the
# executable <target> runs the program of the name it was started under, and each
# brevanic_program_<class> beside it is a link to it under that name, made whenever it is
# linked, and an imported executable, so $<TARGET_FILE:brevanic_program_<class>> names the
# link. Classes in the default package.
function(brevanic_program_runtimes target)
  cmake_parse_arguments(P "" "CLASS_DIR" "MAINS;DEPENDS" ${ARGN})
  set(programs)
  foreach(main ${P_MAINS})
    list(APPEND programs "brevanic_program_${main}" "${main}")
  endforeach()
  brevanic_program_executable(${target} CLASS_DIR "${P_CLASS_DIR}" PROGRAMS ${programs}
    DEPENDS ${P_DEPENDS})
  foreach(main ${P_MAINS})
    # The link replaces whatever file had its name (the executable of an older build).
    set(link "$<TARGET_FILE_DIR:${target}>/brevanic_program_${main}")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink "$<TARGET_FILE_NAME:${target}>" "${link}"
      VERBATIM)
    set(folder "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    if(NOT folder)
      set(folder "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    add_executable(brevanic_program_${main} IMPORTED GLOBAL)
    set_target_properties(brevanic_program_${main} PROPERTIES
      IMPORTED_LOCATION "${folder}/brevanic_program_${main}")
  endforeach()
endfunction()

# brevanic_program_executable(<target> CLASS_DIR <dir> PROGRAMS <name> <class>...
#                             [DEPENDS <files>...] [LIBS <libraries>...])
# The executable of the two functions above. PROGRAMS are pairs of the name the executable
# is started under and the main class it then runs; a single pair's name is "-" (any name).
function(brevanic_program_executable target)
  cmake_parse_arguments(P "" "CLASS_DIR" "PROGRAMS;DEPENDS;LIBS" ${ARGN})
  brevanic_program_image(image CLASS_DIR "${P_CLASS_DIR}" DEPENDS ${P_DEPENDS})
  get_target_property(image_dir ${image} IMAGE_DIR)

  set(DECLARATIONS)
  set(PROGRAMS)
  while(P_PROGRAMS)
    list(POP_FRONT P_PROGRAMS started main)
    # Image symbols of the main class: the image builder's mangling.
    set(name "${main}")
    string(REPLACE "_" "_1" name "${name}")
    string(REPLACE "$" "_2" name "${name}")
    string(REPLACE "." "_" name "${name}")
    string(REPLACE "/" "_" name "${name}")
    set(class_symbol "ci_class_${name}")
    set(main_symbol "ci_m_${name}__main___7_3Ljava_lang_String_4_8V")
    string(REPLACE "/" "." main_class "${main}")
    if(started STREQUAL "-")
      set(started_text "nullptr")
    else()
      set(started_text "\"${started}\"")
    endif()
    string(APPEND DECLARATIONS
      "extern \"C\" char ${class_symbol}[] __attribute__((weak));\n"
      "extern \"C\" char ${main_symbol}[] __attribute__((weak));\n")
    string(APPEND PROGRAMS
      "    {${started_text}, \"${main_class}\", ${class_symbol}, ${main_symbol}},\n")
  endwhile()
  set(entry "${CMAKE_CURRENT_BINARY_DIR}/${target}-entry.cpp")
  configure_file("${CMAKE_SOURCE_DIR}/native/runtime/program_entry.cpp.in" "${entry}" @ONLY)

  add_executable(${target} "${entry}")
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/native")
  # Libraries that define runtime entries or natives come before the image's stand-ins.
  target_link_libraries(${target} PRIVATE ${image} brevanic_runtime_start
    ${BREVANIC_NATIVE_LIBRARIES} ${P_LIBS} ${image}_stubs brevanic_missing_entry)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${BREVANIC_IMAGE_BUILDER}" --finish "$<TARGET_FILE:${target}>"
            "${image_dir}/classimage.lst" "$<TARGET_FILE:${target}>.lst"
    VERBATIM)
endfunction()
