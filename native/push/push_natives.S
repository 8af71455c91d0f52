@ The natives of the push dispatcher: each symbol the class image binds a native to enters
@ its C++ body (push_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushCommit___7Ljava_lang_String_4ZZ_8V, brevanic_push_commit
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushConnectionOwner___7Ljava_lang_String_4_8Ljava_lang_String_4, brevanic_push_connectionOwner
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushEntryField___7II_8Ljava_lang_String_4, brevanic_push_entryField
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushFlagSuite___7Ljava_lang_String_4Z_8V, brevanic_push_flagSuite
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushGetField___7Ljava_lang_String_4Ljava_lang_String_4I_8Ljava_lang_String_4, brevanic_push_getField
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushLaunched___7I_8V, brevanic_push_launched
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushListAll___7_3I_8I, brevanic_push_listAll
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushListHandles___7ZZLjava_lang_String_4_3I_8I, brevanic_push_listHandles
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushRegister___7Ljava_lang_String_4Ljava_lang_String_4Ljava_lang_String_4Ljava_lang_String_4Ljava_lang_String_4Z_8I, brevanic_push_register
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushRegisterAlarm___7JLjava_lang_String_4Z_8J, brevanic_push_registerAlarm
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushRelease___7I_8V, brevanic_push_release
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushUnregister___7Ljava_lang_String_4Ljava_lang_String_4_8I, brevanic_push_unregister
        KERNEL_ENTRY native_com_vorx_ams_PushDispatcher__pushWaitForEvent___7Z_8I, brevanic_push_waitForEvent
        .ltorg
        .section .note.GNU-stack, "", %progbits
