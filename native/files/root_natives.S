@ The natives of the file-system roots (root_natives.cpp), entered through the kernel's
@ trampoline: FileSystemRegistryImpl's start and stop of the root events, NativeFile's
@ resolution of links.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_io_NativeFile__nativeResolve___7Ljava_lang_String_4_8Ljava_lang_String_4, brevanic_files_resolve
        KERNEL_ENTRY native_com_vorx_io_file_FileSystemRegistryImpl__startNative___7_8Ljava_lang_String_4, brevanic_files_startRootEvents
        KERNEL_ENTRY native_com_vorx_io_file_FileSystemRegistryImpl__stopNative___7_8I, brevanic_files_stopRootEvents
        .ltorg
        .section .note.GNU-stack, "", %progbits
