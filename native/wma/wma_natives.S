@ The natives of the SMS connection classes: each symbol the class image binds a native to
@ enters its C++ body (wma_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_net_sms_SmsConnectionImpl__sendBinary___7Ljava_lang_String_4III_3BI_8I, brevanic_wma_sendBinary
        KERNEL_ENTRY native_com_vorx_net_sms_SmsConnectionImpl__sendText___7Ljava_lang_String_4IIILjava_lang_String_4_8I, brevanic_wma_sendText
        KERNEL_ENTRY native_com_vorx_net_sms_SmsReceiverThread__receiveNext___7_8I, brevanic_wma_receiveNext
        KERNEL_ENTRY native_com_vorx_net_sms_SmsReceiverThread__registerPort___7II_8I, brevanic_wma_registerPort
        KERNEL_ENTRY native_com_vorx_net_sms_SmsReceiverThread__unregisterPort___7II_8V, brevanic_wma_unregisterPort
        .ltorg
        .section .note.GNU-stack, "", %progbits
