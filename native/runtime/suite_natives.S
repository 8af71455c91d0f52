@ The natives of com.vorx.suite.SuiteCompiler: each symbol the class image binds a native to
@ enters its C++ body (suite_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__beginCompile___7Ljava_lang_String_4_8V, brevanic_suites_beginCompile
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__compileNext___7_8I, brevanic_suites_compileNext
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__defineEntry___7I_8V, brevanic_suites_defineEntry
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__endCompile___7_8V, brevanic_suites_endCompile
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__endLoading___7_8I, brevanic_suites_endLoading
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__finishInMemory___7_8V, brevanic_suites_finishInMemory
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__finishToStore___7Ljava_lang_String_4_8V, brevanic_suites_finishToStore
        KERNEL_ENTRY native_com_vorx_suite_SuiteCompiler__nativeLoadStore___7Ljava_lang_String_4_8I, brevanic_suites_loadStore
        .ltorg
        .section .note.GNU-stack, "", %progbits
