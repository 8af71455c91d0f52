# zlib, libpng, libjpeg, FreeType, libxcb and its XKB extension as the imported targets
# deps::zlib, deps::png, deps::jpeg, deps::freetype, deps::xcb and deps::xcb_xkb; in the ARM
# tree also WildMIDI, libmpg123 and opencore-amr's AMR-NB decoder, deps::wildmidi, deps::mpg123
# and deps::amrnb.
# The host tree takes them from the system; the ARM tree links the static archives of the
# armel sysroot that scripts/setup unpacks, but for libmpg123, which it compiles from
# Debian's source package (cmake/mpg123.cmake). The host tree's deps::amrnb is opencore-amr's
# AMR-NB decoder compiled from the source package scripts/setup unpacks beside the sysroot,
# for the sanitizer builds of the runtime's AMR decoding (nothing else on the host uses it).
if(CMAKE_CROSSCOMPILING)
  set(BREVANIC_SYSROOT "${CMAKE_SOURCE_DIR}/build/sysroot" CACHE PATH "armel sysroot with zlib, libpng, libjpeg")
  set(_lib "${BREVANIC_SYSROOT}/usr/lib/arm-linux-gnueabi")
  set(_inc "${BREVANIC_SYSROOT}/usr/include")
  # Debian's armel FreeType decodes WOFF2 with brotli and PNG glyphs with libpng.
  foreach(dep zlib:libz.a png:libpng16.a jpeg:libjpeg.a freetype:libfreetype.a
              brotlidec:libbrotlidec.a brotlicommon:libbrotlicommon.a
              xcb:libxcb.a xcb_xkb:libxcb-xkb.a xau:libXau.a xdmcp:libXdmcp.a bsd:libbsd.a md:libmd.a
              wildmidi:libWildMidi.a amrnb:libopencore-amrnb.a)
    string(REPLACE ":" ";" pair "${dep}")
    list(GET pair 0 name)
    list(GET pair 1 archive)
    if(NOT EXISTS "${_lib}/${archive}")
      message(FATAL_ERROR "${_lib}/${archive} is missing: run scripts/setup first")
    endif()
    add_library(deps::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(deps::${name} PROPERTIES
      IMPORTED_LOCATION "${_lib}/${archive}"
      INTERFACE_INCLUDE_DIRECTORIES "${_inc};${_inc}/arm-linux-gnueabi")
  endforeach()
  set_property(TARGET deps::png APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::zlib m)
  set_property(TARGET deps::freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_inc}/freetype2")
  set_property(TARGET deps::brotlidec APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::brotlicommon)
  set_property(TARGET deps::freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES
               deps::brotlidec deps::png deps::zlib)
  # libxcb authenticates with libXau and libXdmcp; libXdmcp takes its random numbers from
  # libbsd, which hashes with libmd.
  set_property(TARGET deps::xcb APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::xau deps::xdmcp)
  set_property(TARGET deps::xcb_xkb APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::xcb)
  set_property(TARGET deps::xdmcp APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::bsd)
  set_property(TARGET deps::bsd APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::md)
  set_property(TARGET deps::wildmidi APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)
  include(mpg123)
else()
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  add_library(deps::zlib INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::zlib INTERFACE ZLIB::ZLIB)
  add_library(deps::png INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::png INTERFACE PNG::PNG)
  add_library(deps::jpeg INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::jpeg INTERFACE JPEG::JPEG)
  find_package(Freetype REQUIRED)
  add_library(deps::freetype INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::freetype INTERFACE Freetype::Freetype)
  find_library(XCB_LIBRARY xcb REQUIRED)
  add_library(deps::xcb INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::xcb INTERFACE "${XCB_LIBRARY}")
  find_library(XCB_XKB_LIBRARY xcb-xkb REQUIRED)
  add_library(deps::xcb_xkb INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::xcb_xkb INTERFACE "${XCB_XKB_LIBRARY}" deps::xcb)
  set(BREVANIC_AMR_SOURCE "${CMAKE_SOURCE_DIR}/build/sysroot/src/opencore-amr" CACHE PATH
    "opencore-amr's unpacked source package")
  set(_am "${BREVANIC_AMR_SOURCE}/amrnb/Makefile.am")
  if(NOT EXISTS "${_am}")
    message(FATAL_ERROR "${BREVANIC_AMR_SOURCE} is missing: run scripts/setup first")
  endif()
  # The decoder's and the common files, as the package's own makefile lists them.
  file(STRINGS "${_am}" _makefile REGEX "^[^#]*_SRC_DIR\\)/")
  string(REGEX MATCHALL "\\$\\((DEC|COMMON)_SRC_DIR\\)/[a-z0-9_]+\\.cpp" _files "${_makefile}")
  set(_gsm "${BREVANIC_AMR_SOURCE}/opencore/codecs_v2/audio/gsm_amr")
  set(_sources "${BREVANIC_AMR_SOURCE}/amrnb/wrapper.cpp")
  foreach(_f ${_files})
    string(REPLACE "$(DEC_SRC_DIR)" "${_gsm}/amr_nb/dec/src" _f "${_f}")
    string(REPLACE "$(COMMON_SRC_DIR)" "${_gsm}/amr_nb/common/src" _f "${_f}")
    list(APPEND _sources "${_f}")
  endforeach()
  add_library(opencore_amrnb STATIC EXCLUDE_FROM_ALL ${_sources})
  target_include_directories(opencore_amrnb PRIVATE "${BREVANIC_AMR_SOURCE}/oscl"
    "${_gsm}/amr_nb/dec/src" "${_gsm}/amr_nb/common/include" "${_gsm}/amr_nb/dec/include"
    "${_gsm}/common/dec/include" "${_gsm}/amr_nb/enc/src")
  target_include_directories(opencore_amrnb INTERFACE "${CMAKE_BINARY_DIR}/amrnb_include")
  target_compile_definitions(opencore_amrnb PRIVATE DISABLE_AMRNB_ENCODER)
  # Its 92 small files compile in batches: a file one by one costs clang with the sanitizers
  # about 0.4 CPU-seconds of start-up and headers, its own code a few hundredths. Two files
  # stay out of the batches: negate.cpp defines negate() again beside the inline one of the
  # header the others include, and wrapper.cpp defines a macro before its includes that
  # would reach the headers for every file after it. Of the rest none uses a macro an
  # earlier file defines, and clashing names of internal linkage would not compile.
  set_target_properties(opencore_amrnb PROPERTIES UNITY_BUILD ON)
  set_source_files_properties("${BREVANIC_AMR_SOURCE}/amrnb/wrapper.cpp"
    "${_gsm}/amr_nb/common/src/negate.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # C++98 code ("register" is no error there), whose fixed-point arithmetic detects its
  # overflows after the fact: signed overflow wraps, as the compilers of its day had it.
  target_compile_options(opencore_amrnb PRIVATE -w -Wno-register -fwrapv)
  # Its header as the installed library names it (<opencore-amrnb/interf_dec.h>).
  file(COPY "${BREVANIC_AMR_SOURCE}/amrnb/interf_dec.h"
    DESTINATION "${CMAKE_BINARY_DIR}/amrnb_include/opencore-amrnb")
  add_library(deps::amrnb ALIAS opencore_amrnb)
endif()
