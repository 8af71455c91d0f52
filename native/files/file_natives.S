@ The natives of com.vorx.io.NativeFile: each symbol the class image binds a native to
@ enters its C++ body (file_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_io_NativeFile__closeDirectory___7I_8I, brevanic_files_closeDirectory
        KERNEL_ENTRY native_com_vorx_io_NativeFile__closeHandle___7I_8I, brevanic_files_close
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeAvailableSize___7Ljava_lang_String_4_8I, brevanic_files_availableSize
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeCanWrite___7Ljava_lang_String_4_8I, brevanic_files_canWrite
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeCheckName___7Ljava_lang_String_4I_8I, brevanic_files_checkName
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeCheckRoot___7Ljava_lang_String_4_8I, brevanic_files_checkRoot
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeDelete___7Ljava_lang_String_4_8I, brevanic_files_delete
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeDirectorySize___7Ljava_lang_String_4Z_8I, brevanic_files_directorySize
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeFlush___7I_8I, brevanic_files_flush
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeIsHidden___7Ljava_lang_String_4_8I, brevanic_files_isHidden
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeLastModified___7Ljava_lang_String_4_8J, brevanic_files_lastModified
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeMkdir___7Ljava_lang_String_4_8I, brevanic_files_mkdir
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeOpen___7Ljava_lang_String_4I_8I, brevanic_files_open
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeRead___7II_3BII_8I, brevanic_files_read
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeRename___7Ljava_lang_String_4Ljava_lang_String_4_8I, brevanic_files_rename
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeSetHidden___7Ljava_lang_String_4Z_8I, brevanic_files_setHidden
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeSetLength___7II_8I, brevanic_files_setLength
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeSetWritable___7Ljava_lang_String_4Z_8I, brevanic_files_setWritable
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeSizeOf___7Ljava_lang_String_4_8I, brevanic_files_sizeOf
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeTotalSize___7Ljava_lang_String_4_8I, brevanic_files_totalSize
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeTruncate___7II_8I, brevanic_files_truncate
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeTypeOf___7Ljava_lang_String_4_8I, brevanic_files_typeOf
        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeWrite___7II_3BII_8I, brevanic_files_write
        KERNEL_ENTRY native_com_vorx_io_NativeFile__openDirectory___7_3I_8I, brevanic_files_openDirectory
        KERNEL_ENTRY native_com_vorx_io_NativeFile__readDirectory___7Ljava_lang_String_4_3CI_3I_8I, brevanic_files_readDirectory
        .ltorg
        .section .note.GNU-stack, "", %progbits
