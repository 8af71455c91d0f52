@ Entry points of the arithmetic runtime for compiled code.
@
@ Called by BL from compiled Java code: arguments in r0-r3 (a long or double in a register
@ pair, low word first), result in r0 or r0:r1. Every entry preserves r4-r11 and sp and
@ may change r0-r3, r12, lr and the flags. The caller's stack is a Java stack, aligned to
@ 4 bytes only: entries that run C++ realign it first, as the procedure call standard
@ wants 8 (the C++ code and the support library use doubleword stack accesses).
@
@ A zero divisor makes the divide entries branch (not call) to trapArithmetic with lr
@ untouched, so the trap sees the caller's own call instruction at lr - 4 and the
@ ArithmeticException is raised at the caller's call site.

        .syntax unified
        .arm
        .text

@ Entries start on 32 bytes: most are at most eight instructions, which then never straddle
@ a 4 KB page (qemu-arm does not chain a translated block across one).
        .macro ENTRY name
        .global \name
        .type \name, %function
        .p2align 5
\name:
        .endm

        .macro END name
        .size \name, . - \name
        .endm

@ Calls a C++ routine on an 8-byte aligned stack and returns its result.
        .macro ALIGNED_CALL target
        mov     ip, sp
        bic     sp, sp, #7
        push    {ip, lr}
        bl      \target
        pop     {ip, lr}
        mov     sp, ip
        bx      lr
        .endm

        .macro C_ENTRY name
        ENTRY \name
        ALIGNED_CALL brevanic_arith_\name
        END \name
        .endm

@ ---- 32-bit integers -------------------------------------------------------------------

ENTRY intDivide
        cmp     r1, #0
        beq     trapArithmetic
        b       __aeabi_idiv
END intDivide

ENTRY intRemainder
        cmp     r1, #0
        beq     trapArithmetic
        str     lr, [sp, #-4]!
        bl      __aeabi_idivmod
        mov     r0, r1
        ldr     pc, [sp], #4
END intRemainder

ENTRY highestSetBit
        clz     r0, r0
        rsb     r0, r0, #31
        bx      lr
END highestSetBit

C_ENTRY mantissaDivide
C_ENTRY mantissaSquareRoot

@ ---- 64-bit integers -------------------------------------------------------------------

ENTRY longAdd
        adds    r0, r0, r2
        adc     r1, r1, r3
        bx      lr
END longAdd

ENTRY longSubtract
        subs    r0, r0, r2
        sbc     r1, r1, r3
        bx      lr
END longSubtract

ENTRY longNegate
        rsbs    r0, r0, #0
        rsc     r1, r1, #0
        bx      lr
END longNegate

ENTRY longAnd
        and     r0, r0, r2
        and     r1, r1, r3
        bx      lr
END longAnd

ENTRY longOr
        orr     r0, r0, r2
        orr     r1, r1, r3
        bx      lr
END longOr

ENTRY longXor
        eor     r0, r0, r2
        eor     r1, r1, r3
        bx      lr
END longXor

ENTRY longMultiply
        b       __aeabi_lmul
END longMultiply

ENTRY longShiftLeft
        and     r2, r2, #63
        b       __aeabi_llsl
END longShiftLeft

ENTRY longShiftRight
        and     r2, r2, #63
        b       __aeabi_lasr
END longShiftRight

ENTRY longShiftRightUnsigned
        and     r2, r2, #63
        b       __aeabi_llsr
END longShiftRightUnsigned

ENTRY longCompare
        b       __aeabi_lcmp
END longCompare

ENTRY longDivide
        orrs    ip, r2, r3
        beq     trapArithmetic
        ALIGNED_CALL brevanic_arith_longDivide
END longDivide

ENTRY longRemainder
        orrs    ip, r2, r3
        beq     trapArithmetic
        ALIGNED_CALL brevanic_arith_longRemainder
END longRemainder

@ ---- floating point --------------------------------------------------------------------
@ Sums, products and quotients: the support library rounds as Java does, except for the
@ double sum (see ieee_add.cpp), which runs the C++ routine. Its NaN results are not Java's
@ forms (it answers -NaN for -0 times -infinity, for one), so a NaN result is replaced by the
@ runtime's: the first NaN operand quieted, else the default NaN. Only the NaN path leaves
@ the library's fast path.

        .macro FLOAT_LIBRARY name, routine, flip=0
        ENTRY \name
        push    {r0, r1, lr}
        bl      \routine
        mov     ip, r0, lsl #1
        cmp     ip, #0xff000000
        ldmls   sp!, {r1, r2, pc}       @ not a NaN
        pop     {r0, r1, lr}
        .if \flip
        eor     r1, r1, #0x80000000     @ a subtraction adds the negated operand
        .endif
        ALIGNED_CALL brevanic_arith_floatNaNResult
        END \name
        .endm

        .macro DOUBLE_LIBRARY name, routine
        ENTRY \name
        push    {r0-r3, lr}
        bl      \routine
        mov     ip, r1, lsl #1
        mvns    ip, ip, asr #21         @ zero when the exponent is all ones
        bne     1f
        orrs    ip, r0, r1, lsl #12     @ and a fraction bit is set: NaN
        bne     2f
1:      add     sp, sp, #16
        ldr     pc, [sp], #4
2:      pop     {r0-r3, lr}
        ALIGNED_CALL brevanic_arith_doubleNaNResult
        END \name
        .endm

FLOAT_LIBRARY floatAdd, __aeabi_fadd
FLOAT_LIBRARY floatSubtract, __aeabi_fsub, 1
FLOAT_LIBRARY floatMultiply, __aeabi_fmul
FLOAT_LIBRARY floatDivide, __aeabi_fdiv
DOUBLE_LIBRARY doubleMultiply, __aeabi_dmul
DOUBLE_LIBRARY doubleDivide, __aeabi_ddiv
C_ENTRY doubleAdd

ENTRY floatNegate
        eor     r0, r0, #0x80000000
        bx      lr
END floatNegate

ENTRY doubleNegate
        eor     r1, r1, #0x80000000
        bx      lr
END doubleNegate

C_ENTRY floatRemainder
C_ENTRY doubleRemainder
@ Comparisons: -1, 0 or 1; +0 and -0 are equal; a NaN operand answers 1 (G) or -1 (L).
@ A sign-magnitude value becomes an ordered two's-complement key by flipping the magnitude
@ bits of negative values (the zeros are settled before).

        .macro FLOAT_COMPARE name, unordered
        ENTRY \name
        mov     r2, r0, lsl #1
        mov     r3, r1, lsl #1
        cmp     r2, #0xff000000
        cmpls   r3, #0xff000000
        movhi   r0, #\unordered          @ a NaN operand
        bxhi    lr
        orrs    ip, r2, r3
        moveq   r0, #0                  @ both zeros
        bxeq    lr
        mov     ip, r0, asr #31
        eor     r0, r0, ip, lsr #1
        mov     ip, r1, asr #31
        eor     r1, r1, ip, lsr #1
        cmp     r0, r1
        mvnlt   r0, #0
        movgt   r0, #1
        moveq   r0, #0
        bx      lr
        END \name
        .endm

FLOAT_COMPARE floatCompareG, 1
FLOAT_COMPARE floatCompareL, -1

        .macro DOUBLE_COMPARE name, unordered
        ENTRY \name
        mov     ip, r1, lsl #1
        cmn     ip, #0x00200000         @ against 0xffe00000: exponent all ones
        cmpeq   r0, #0                  @ with a fraction bit in the low word
        bhi     1f
        mov     ip, r3, lsl #1
        cmn     ip, #0x00200000
        cmpeq   r2, #0
        bhi     1f
        orr     ip, r0, r1, lsl #1
        orr     ip, ip, r2
        orrs    ip, ip, r3, lsl #1
        moveq   r0, #0                  @ both zeros
        bxeq    lr
        mov     ip, r1, asr #31
        eor     r0, r0, ip
        eor     r1, r1, ip, lsr #1
        mov     ip, r3, asr #31
        eor     r2, r2, ip
        eor     r3, r3, ip, lsr #1
        cmp     r1, r3
        beq     2f
        mvnlt   r0, #0
        movgt   r0, #1
        bx      lr
1:      mov     r0, #\unordered          @ a NaN operand
        bx      lr
2:      cmp     r0, r2
        mvnlo   r0, #0
        movhi   r0, #1
        moveq   r0, #0
        bx      lr
        END \name
        .endm

DOUBLE_COMPARE doubleCompareG, 1
DOUBLE_COMPARE doubleCompareL, -1

ENTRY intToFloat
        b       __aeabi_i2f
END intToFloat

ENTRY intToDouble
        b       __aeabi_i2d
END intToDouble

ENTRY longToFloat
        b       __aeabi_l2f
END longToFloat

ENTRY longToDouble
        b       __aeabi_l2d
END longToDouble

@ A float NaN becomes the default double NaN with its sign; other values go to the library.
ENTRY floatToDouble
        mov     ip, r0, lsl #1
        cmp     ip, #0xff000000
        bls     __aeabi_f2d
        and     r1, r0, #0x80000000
        orr     r1, r1, #0x7f000000
        orr     r1, r1, #0x00f80000
        mov     r0, #0
        bx      lr
END floatToDouble

@ A double NaN becomes the default float NaN with its sign; other values go to the library.
ENTRY doubleToFloat
        mov     ip, r1, lsl #1
        mvns    ip, ip, asr #21         @ zero when the exponent is all ones
        bne     __aeabi_d2f
        orrs    ip, r0, r1, lsl #12     @ and a fraction bit is set: NaN
        beq     __aeabi_d2f
        and     r0, r1, #0x80000000
        orr     r0, r0, #0x7f000000
        orr     r0, r0, #0x00c00000
        bx      lr
END doubleToFloat

@ Conversions to int: truncation toward zero, NaN → 0, saturation beyond the range. The
@ significand is placed with its hidden bit at bit 31 and shifted down to the integer part.

ENTRY floatToInt
        mov     r1, r0, lsl #1
        mov     r2, r1, lsr #24         @ biased exponent
        subs    r2, r2, #127
        movlt   r0, #0                  @ |x| < 1
        bxlt    lr
        cmp     r2, #31
        bge     1f
        mov     r1, r1, lsl #7
        orr     r1, r1, #0x80000000
        rsb     r2, r2, #31
        mov     r1, r1, lsr r2
        cmp     r0, #0
        rsblt   r0, r1, #0
        movge   r0, r1
        bx      lr
1:      cmp     r1, #0xff000000
        movhi   r0, #0                  @ NaN
        bxhi    lr
        cmp     r0, #0
        mvnge   r0, #0x80000000
        movlt   r0, #0x80000000
        bx      lr
END floatToInt

ENTRY doubleToInt
        mov     r2, r1, lsl #1
        mov     r2, r2, lsr #21         @ biased exponent
        sub     r2, r2, #0x400
        adds    r2, r2, #1              @ unbiased
        movlt   r0, #0                  @ |x| < 1
        bxlt    lr
        cmp     r2, #31
        bge     1f
        mov     r3, r1, lsl #11
        orr     r3, r3, r0, lsr #21
        orr     r3, r3, #0x80000000
        rsb     r2, r2, #31
        mov     r3, r3, lsr r2
        cmp     r1, #0
        rsblt   r0, r3, #0
        movge   r0, r3
        bx      lr
1:      mov     r2, r1, lsl #1
        cmn     r2, #0x00200000         @ against 0xffe00000: exponent all ones
        cmpeq   r0, #0                  @ with a fraction bit in the low word
        movhi   r0, #0                  @ NaN
        bxhi    lr
        cmp     r1, #0
        mvnge   r0, #0x80000000
        movlt   r0, #0x80000000
        bx      lr
END doubleToInt

C_ENTRY floatToLong
C_ENTRY doubleToLong

        .section .note.GNU-stack, "", %progbits
