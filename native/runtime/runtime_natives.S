@ The native methods of the start-up object and the kernel's globals: each symbol the class image
@ binds a native to enters its C++ body through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_vm_VMStartup__requestRunState___7II_8I, brevanic_runtime_requestRunState
        KERNEL_ENTRY native_com_vorx_vm_VMStartup__enterRunState___7II_8V, brevanic_runtime_enterRunState
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__offsetFromBase___7I_8I, brevanic_runtime_offsetFromBase
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__stringSetting___7_8_3Ljava_lang_String_4, brevanic_runtime_stringSetting
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__imageClassTable___7_8_3Ljava_lang_Class_4, brevanic_runtime_imageClassTable
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__loaderSettingA___7_8I, brevanic_runtime_loaderSettingA
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__loaderSettingB___7_8I, brevanic_runtime_loaderSettingB
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__loaderSettingC___7_8I, brevanic_runtime_loaderSettingC
        KERNEL_ENTRY native_com_vorx_vm_VMGlobals__compilerTable___7II_8I, brevanic_runtime_compilerTable
        .ltorg
        .section .note.GNU-stack,"",%progbits
