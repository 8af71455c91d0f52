@ The native methods of java.lang and of the kernel's event classes this module implements:
@ each symbol the class image binds a native to enters its C++ body through the kernel's
@ trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_java_lang_ConsoleOutputStream__write___7I_8V, brevanic_lang_consoleWrite
        KERNEL_ENTRY native_java_lang_ConsoleOutputStream__flush___7_8V, brevanic_lang_consoleFlush
        KERNEL_ENTRY native_java_lang_Object__hashCode___7_8I, brevanic_lang_hashCode
        KERNEL_ENTRY native_java_lang_Object__getClass___7_8Ljava_lang_Class_4, brevanic_lang_getClass
        KERNEL_ENTRY native_java_lang_System__identityHashCode___7Ljava_lang_Object_4_8I, brevanic_lang_identityHashCode
        KERNEL_ENTRY native_java_lang_System__arraycopy___7Ljava_lang_Object_4ILjava_lang_Object_4II_8V, brevanic_lang_arraycopy
        KERNEL_ENTRY native_java_lang_String__imageChar___7I_8C, brevanic_lang_imageChar
        KERNEL_ENTRY native_java_lang_String__copyImageChars___7I_3CII_8V, brevanic_lang_copyImageChars
        KERNEL_ENTRY native_java_lang_String__isMovable___7Ljava_lang_Object_4_8Z, brevanic_lang_isMovable
        KERNEL_ENTRY native_java_lang_String__pinNextAllocation___7_8V, brevanic_lang_pinNextAllocation
        KERNEL_ENTRY native_java_lang_String__terminateInSlack___7_3B_8V, brevanic_lang_terminateInSlack
        KERNEL_ENTRY native_java_lang_StringBuffer__shrinkArray___7_3CI_8V, brevanic_lang_shrinkArray
        KERNEL_ENTRY native_java_lang_String__imageInternTable___7_8_3Ljava_lang_String_4, brevanic_lang_imageInternTable
        KERNEL_ENTRY native_java_lang_System__requestExit___7I_8V, brevanic_lang_requestExit
        KERNEL_ENTRY native_java_lang_System__currentTimeMillis___7_8J, brevanic_lang_currentTimeMillis
        KERNEL_ENTRY native_java_lang_System__gc___7_8V, brevanic_lang_gc
        KERNEL_ENTRY native_java_lang_System__nativeProperty___7Ljava_lang_String_4_8Ljava_lang_String_4, brevanic_lang_nativeProperty
        KERNEL_ENTRY native_java_lang_System__nativeDefaultProperty___7Ljava_lang_String_4_8Ljava_lang_String_4, brevanic_lang_nativeDefaultProperty
        KERNEL_ENTRY native_java_lang_Runtime__freeMemory___7_8J, brevanic_lang_freeMemory
        KERNEL_ENTRY native_java_lang_Runtime__totalMemory___7_8J, brevanic_lang_totalMemory
        KERNEL_ENTRY native_java_lang_Class__lookup___7Ljava_lang_String_4_8Ljava_lang_Class_4, brevanic_lang_classLookup
        KERNEL_ENTRY native_java_lang_Class__initialize___7_8V, brevanic_lang_classInitialize
        KERNEL_ENTRY native_java_lang_Class__instantiate___7_8Ljava_lang_Object_4, brevanic_lang_classInstantiate
        KERNEL_ENTRY native_java_lang_Class__isAssignableFrom___7Ljava_lang_Class_4_8Z, brevanic_lang_classIsAssignableFrom
        KERNEL_ENTRY native_java_lang_Object__notify___7_8V, brevanic_lang_notify
        KERNEL_ENTRY native_java_lang_Object__notifyAll___7_8V, brevanic_lang_notifyAll
        KERNEL_ENTRY native_java_lang_Object__waitMicros___7J_8V, brevanic_lang_waitMicros
        KERNEL_ENTRY native_java_lang_Thread__activeCount___7_8I, brevanic_lang_activeCount
        KERNEL_ENTRY native_java_lang_Thread__createRecord___7Ljava_lang_Object_4I_8V, brevanic_lang_createRecord
        KERNEL_ENTRY native_java_lang_Thread__currentBasePriority___7_8I, brevanic_lang_currentBasePriority
        KERNEL_ENTRY native_java_lang_Thread__currentThread___7_8Ljava_lang_Thread_4, brevanic_lang_currentThread
        KERNEL_ENTRY native_java_lang_Thread__getPriority___7_8I, brevanic_lang_getPriority
        KERNEL_ENTRY native_java_lang_Thread__interruptRecord___7_8V, brevanic_lang_interruptRecord
        KERNEL_ENTRY native_java_lang_Thread__isAlive___7_8Z, brevanic_lang_isAlive
        KERNEL_ENTRY native_java_lang_Thread__joinRecord___7_8V, brevanic_lang_joinRecord
        KERNEL_ENTRY native_java_lang_Thread__sleepMicros___7J_8V, brevanic_lang_sleepMicros
        KERNEL_ENTRY native_java_lang_Thread__startRecord___7_8V, brevanic_lang_startRecord
        KERNEL_ENTRY native_java_lang_Thread__storeName___7Ljava_lang_String_4_8V, brevanic_lang_storeName
        KERNEL_ENTRY native_java_lang_Thread__storePriority___7I_8V, brevanic_lang_storePriority
        KERNEL_ENTRY native_java_lang_Thread__storedName___7_8Ljava_lang_String_4, brevanic_lang_storedName
        KERNEL_ENTRY native_java_lang_Thread__takeInterrupt___7_8Z, brevanic_lang_takeInterrupt
        KERNEL_ENTRY native_java_lang_Thread__threadNumber___7_8I, brevanic_lang_threadNumber
        KERNEL_ENTRY native_java_lang_Thread__yield___7_8V, brevanic_lang_yield
        KERNEL_ENTRY native_java_lang_Throwable__stackTraceElement___7I_8I, brevanic_lang_stackTraceElement
        KERNEL_ENTRY native_java_lang_Throwable__describeFrame___7I_8Ljava_lang_String_4, brevanic_lang_describeFrame
        KERNEL_ENTRY native_java_lang_Double__toString___7D_8Ljava_lang_String_4, brevanic_lang_doubleToString
        KERNEL_ENTRY native_java_lang_Double__parseDouble___7Ljava_lang_String_4_8D, brevanic_lang_parseDouble
        KERNEL_ENTRY native_java_lang_Float__toString___7F_8Ljava_lang_String_4, brevanic_lang_floatToString
        KERNEL_ENTRY native_java_lang_Float__parseFloat___7Ljava_lang_String_4_8F, brevanic_lang_parseFloat
        KERNEL_ENTRY native_java_lang_Math__floor___7D_8D, brevanic_lang_floor
        KERNEL_ENTRY native_java_lang_Math__ceil___7D_8D, brevanic_lang_ceil
        KERNEL_ENTRY native_java_lang_Math__sqrt___7D_8D, brevanic_lang_sqrt
        KERNEL_ENTRY native_java_lang_Math__sin___7D_8D, brevanic_lang_sin
        KERNEL_ENTRY native_java_lang_Math__cos___7D_8D, brevanic_lang_cos
        KERNEL_ENTRY native_java_lang_Math__tan___7D_8D, brevanic_lang_tan
        KERNEL_ENTRY native_com_vorx_vm_KNISupport__asyncNativeCall___7_8Z, brevanic_vm_asyncNativeCall
        KERNEL_ENTRY native_com_vorx_vm_NativeEventDispatcher__deepCopy___7Ljava_lang_Object_4_8Ljava_lang_Object_4, brevanic_vm_deepCopy
        KERNEL_ENTRY native_com_vorx_vm_NativeEventDispatcher__exit___7Ljava_lang_Object_4_8V, brevanic_vm_exit
        KERNEL_ENTRY native_com_vorx_vm_NativeEventDispatcher__throwChecked___7Ljava_lang_Throwable_4_8V, brevanic_vm_throwChecked
        KERNEL_ENTRY native_com_vorx_vm_NativeEventDispatcher__tryEnter___7Ljava_lang_Object_4_8Z, brevanic_vm_tryEnter
        KERNEL_ENTRY native_com_vorx_vm_WaitableEvent__currentThreadEvent___7_8Lcom_vorx_vm_WaitableEvent_4, brevanic_vm_currentThreadEvent
        KERNEL_ENTRY native_com_vorx_vm_WaitableEvent__signal___7_8V, brevanic_vm_eventSignal
        KERNEL_ENTRY native_com_vorx_vm_WaitableEvent__signalWithValue___7I_8V, brevanic_vm_eventSignalWithValue
        KERNEL_ENTRY native_com_vorx_vm_WaitableEvent__signalWithValueA___7I_8V, brevanic_vm_eventSignalWithValueA
        KERNEL_ENTRY native_com_vorx_vm_WaitableEvent__waitFor___7J_8I, brevanic_vm_eventWaitFor
        .ltorg

@ The raw-bit views of Double and Float: the value's words are its bits, so these hand their
@ argument back in r0 (r0:r1) without leaving compiled code's stack.
        .global native_java_lang_Double__doubleToRawLongBits___7D_8J
        .global native_java_lang_Double__longBitsToDouble___7J_8D
        .global native_java_lang_Float__floatToRawIntBits___7F_8I
        .global native_java_lang_Float__intBitsToFloat___7I_8F
        .type native_java_lang_Double__doubleToRawLongBits___7D_8J, %function
        .type native_java_lang_Double__longBitsToDouble___7J_8D, %function
        .type native_java_lang_Float__floatToRawIntBits___7F_8I, %function
        .type native_java_lang_Float__intBitsToFloat___7I_8F, %function
        .p2align 2
native_java_lang_Double__doubleToRawLongBits___7D_8J:
native_java_lang_Double__longBitsToDouble___7J_8D:
native_java_lang_Float__floatToRawIntBits___7F_8I:
native_java_lang_Float__intBitsToFloat___7I_8F:
        bx      lr

        .section .note.GNU-stack,"",%progbits
