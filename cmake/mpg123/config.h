/* libmpg123's build configuration for the ARM tree: what the library's own configure
   (--host=arm-linux-gnueabi --with-cpu=arm_nofpu --disable-shared --disable-modules
   --disable-network) answers for Debian 12's armel C library, cut to the settings the
   library's and its compat layer's sources read. The decoder choice (fixed-point, ARM
   synth) comes from the compile definitions in cmake/mpg123.cmake. */
#define ACCURATE_ROUNDING 1
#define ASMALIGN_BALIGN 1
#define FRAME_INDEX 1
#define GAPLESS 1
#define INDEX_SIZE 1000
#define IEEE_FLOAT 1
#define NO_SYNTH32 1
#define USE_NEW_HUFFTABLE 1

#define HAVE_ATOLL 1
#define HAVE_BYTESWAP_H 1
#define HAVE_DIRENT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_SIGNAL_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRERROR 1
#define HAVE_STRINGS_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_SELECT_H 1
#define HAVE_SYS_SIGNAL_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_UNISTD_H 1

#define SIZEOF_INT32_T 4
#define SIZEOF_LONG 4
#define SIZEOF_OFF_T 8
#define SIZEOF_SIZE_T 4
#define SIZEOF_SSIZE_T 4

/* Large-file offsets, with the 32-bit names as aliases (lfs_alias.c). */
#define _FILE_OFFSET_BITS 64
#define LFS_ALIAS_BITS 32
#define lfs_alias_t long
