@ The raw-bit views of Double and Float: the value's words are its bits, so these hand their
@ argument back in r0 (r0:r1) without leaving compiled code's stack. Each label is the
@ native's own entry (no trampoline).
        .syntax unified
        .arm
        .text
        .global native_java_lang_Double__doubleToRawLongBits___7D_8J
        .global native_java_lang_Double__longBitsToDouble___7J_8D
        .global native_java_lang_Float__floatToRawIntBits___7F_8I
        .global native_java_lang_Float__intBitsToFloat___7I_8F
        .type native_java_lang_Double__doubleToRawLongBits___7D_8J, %function
        .type native_java_lang_Double__longBitsToDouble___7J_8D, %function
        .type native_java_lang_Float__floatToRawIntBits___7F_8I, %function
        .type native_java_lang_Float__intBitsToFloat___7I_8F, %function
        .p2align 2
// @native java.lang.Double.doubleToRawLongBits (D)J
native_java_lang_Double__doubleToRawLongBits___7D_8J:
// @native java.lang.Double.longBitsToDouble (J)D
native_java_lang_Double__longBitsToDouble___7J_8D:
// @native java.lang.Float.floatToRawIntBits (F)I
native_java_lang_Float__floatToRawIntBits___7F_8I:
// @native java.lang.Float.intBitsToFloat (I)F
native_java_lang_Float__intBitsToFloat___7I_8F:
        bx      lr

        .section .note.GNU-stack,"",%progbits
