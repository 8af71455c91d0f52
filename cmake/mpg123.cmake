# libmpg123 for the ARM tree, compiled from Debian's source package, which scripts/setup
# unpacks into build/sysroot/src/mpg123 (Debian's armel archive ships the library shared
# only). The files are those the package's own build compiles into the library for
# --with-cpu=arm_nofpu: the fixed-point decoder (armel has no FPU) with the ARM synth, plus
# its compat layer; cmake/mpg123/config.h holds what its configure answers for this target.
# Built as a target of the tree like any other, in parallel with the rest, instead of by
# the package's configure and make (two minutes of setup on two cores).
set(BREVANIC_MPG123_SOURCE "${CMAKE_SOURCE_DIR}/build/sysroot/src/mpg123" CACHE PATH
  "libmpg123's unpacked source package")
set(_m "${BREVANIC_MPG123_SOURCE}/src/libmpg123")
if(NOT EXISTS "${_m}/mpg123.h.in")
  message(FATAL_ERROR "${BREVANIC_MPG123_SOURCE} is missing: run scripts/setup first")
endif()
set(_sources)
foreach(_f parse frame format dct64 id3 optimize readers tabinit libmpg123 index layer1 layer2
           layer3 equalizer synth_8bit synth ntom lfs_alias lfs_wrap icy icy2utf8 feature
           stringbuf)
  list(APPEND _sources "${_m}/${_f}.c")
endforeach()
list(APPEND _sources "${_m}/synth_arm_accurate.S" "${BREVANIC_MPG123_SOURCE}/src/compat/compat.c"
  "${BREVANIC_MPG123_SOURCE}/src/compat/compat_str.c")
add_library(mpg123 STATIC EXCLUDE_FROM_ALL ${_sources})
set_target_properties(mpg123 PROPERTIES UNITY_BUILD OFF)
target_include_directories(mpg123 PRIVATE "${CMAKE_CURRENT_LIST_DIR}/mpg123"
  "${BREVANIC_MPG123_SOURCE}/src" "${BREVANIC_MPG123_SOURCE}/src/compat" "${_m}")
target_compile_definitions(mpg123 PRIVATE HAVE_CONFIG_H OPT_ARM REAL_IS_FIXED)
# The package's own optimisation flags; its code is not this project's, so no warnings.
target_compile_options(mpg123 PRIVATE -w $<$<COMPILE_LANGUAGE:C>:-O2 -fomit-frame-pointer
  -funroll-all-loops -finline-functions -ffast-math>)
target_link_libraries(mpg123 INTERFACE m)

# The public header as the package's configure writes it for this target.
file(STRINGS "${BREVANIC_MPG123_SOURCE}/configure.ac" _api REGEX "^API_VERSION=[0-9]+$")
string(REGEX REPLACE "^API_VERSION=" "" API_VERSION "${_api}")
file(STRINGS "${BREVANIC_MPG123_SOURCE}/configure.ac" _init REGEX "^AC_INIT\\(")
string(REGEX REPLACE "^AC_INIT\\(\\[mpg123\\], \\[([^]]+)\\].*" "\\1" PACKAGE_VERSION "${_init}")
set(INCLUDE_STDLIB_H "#include <stdlib.h>")
set(INCLUDE_SYS_TYPE_H "#include <sys/types.h>")
set(BUILD_NO_LARGENAME 0)
configure_file("${_m}/mpg123.h.in" "${CMAKE_BINARY_DIR}/mpg123_include/mpg123.h" @ONLY)
configure_file("${_m}/fmt123.h" "${CMAKE_BINARY_DIR}/mpg123_include/fmt123.h" COPYONLY)
target_include_directories(mpg123 PUBLIC "${CMAKE_BINARY_DIR}/mpg123_include")
add_library(deps::mpg123 ALIAS mpg123)
