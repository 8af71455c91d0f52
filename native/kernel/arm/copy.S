@ Copy and zero-fill routines for compiled code. Leaf routines on the Java stack (4-byte
@ alignment is enough); they preserve r4-r11 and may change r0-r3, ip and the flags.

        .syntax unified
        .arm
        .text
#include "context_offsets.inc"
#include "layout/class_layout.h"
#include "layout/object_layout.h"

        .equ ARRAY_LENGTH, BREVANIC_ARRAY_LENGTH_OFFSET
        .equ ARRAY_ELEMENTS, BREVANIC_ARRAY_ELEMENTS_OFFSET
        .equ ARRAY_CODE_REFERENCES, BREVANIC_ARRAY_CODE_REFERENCES

@ arrayCopyPrimitive(source, source position, destination, destination position), the
@ length at [sp]: System.arraycopy's common case, called by compiled code in place of the
@ native. When both arrays are of the same primitive class and both ranges lie inside them
@ it moves the elements as the native would and answers Z set; otherwise it answers Z clear
@ with r0-r3 and the length untouched, and the caller calls the native, which raises
@ Java's exceptions in Java's order. It neither polls nor allocates, so nothing moves the
@ arrays while it copies.
ENTRY arrayCopyPrimitive
        cmp     r0, #0
        cmpne   r2, #0
        beq     9f                          @ a null array
        push    {r4-r6, lr}
        ldr     r4, [r0]                    @ the VTables
        ldr     r5, [r2]
        cmp     r4, r5
        bne     8f                          @ classes differ
        ldr     r4, [r4, #-4]               @ the size word
        tst     r4, #ARRAY_CODE_REFERENCES
        bne     8f                          @ references: their store checks
        cmp     r4, #0
        bge     8f                          @ not an array
        ldr     r5, [sp, #16]               @ the length
        orr     r6, r1, r3
        orrs    r6, r6, r5
        bmi     8f                          @ a negative position or length
        add     r6, r1, r5                  @ ends below 2^32: no wrap
        ldr     lr, [r0, #ARRAY_LENGTH]
        cmp     r6, lr
        bhi     8f
        add     r6, r3, r5
        ldr     lr, [r2, #ARRAY_LENGTH]
        cmp     r6, lr
        bhi     8f
        and     r4, r4, #3                  @ log2 of the element size
        add     r0, r0, #ARRAY_ELEMENTS
        add     r0, r0, r1, lsl r4
        add     r1, r2, #ARRAY_ELEMENTS
        add     r1, r1, r3, lsl r4
        mov     r2, r5, lsl r4
        cmp     r1, r0
        bhi     1f
        bl      copyForward
        b       2f
1:      bl      copyBackward                @ towards higher addresses: from the top
2:      cmp     r0, r0                      @ Z set: copied
        pop     {r4-r6, pc}
8:      pop     {r4-r6, lr}
9:      movs    ip, #1                      @ Z clear: the native decides
        bx      lr
END arrayCopyPrimitive

@ copyForward(source, destination, bytes): any alignment, lowest address first. Word
@ moves when both addresses can be aligned, eight words per step for long runs, and the
@ last 31 bytes or fewer by the bits of the count (16, 8, 4, 2, 1) without a loop.
ENTRY copyForward
        eor     r3, r0, r1
        tst     r3, #3
        bne     5f                          @ never both aligned: bytes
1:      cmp     r2, #0
        bxeq    lr
        tst     r0, #3
        beq     2f
        ldrb    r3, [r0], #1
        strb    r3, [r1], #1
        sub     r2, r2, #1
        b       1b
2:      subs    r2, r2, #32                 @ the count less 32 each step keeps its low
        blo     4f                          @ five bits, which the tail reads
        push    {r4-r9}
3:      ldmia   r0!, {r3-r9, ip}
        stmia   r1!, {r3-r9, ip}
        subs    r2, r2, #32
        bhs     3b
        pop     {r4-r9}
4:      movs    r2, r2, lsl #28             @ under 32 left: C = 16 bytes, N = 8 bytes
        ldmiacs r0!, {r3, ip}
        stmiacs r1!, {r3, ip}
        ldmiacs r0!, {r3, ip}
        stmiacs r1!, {r3, ip}
        ldmiami r0!, {r3, ip}
        stmiami r1!, {r3, ip}
        movs    r2, r2, lsl #2              @ C = a word, N = a halfword
        ldrcs   r3, [r0], #4
        strcs   r3, [r1], #4
        ldrhmi  r3, [r0], #2
        strhmi  r3, [r1], #2
        movs    r2, r2, lsl #2              @ C = a byte
        ldrbcs  r3, [r0]
        strbcs  r3, [r1]
        bx      lr
5:      cmp     r2, #0
        bxeq    lr
        ldrb    r3, [r0], #1
        strb    r3, [r1], #1
        sub     r2, r2, #1
        b       5b
END copyForward

@ copyBackward(source, destination, bytes): highest address first, for overlapping
@ moves towards higher addresses.
ENTRY copyBackward
        add     r0, r0, r2
        add     r1, r1, r2
        eor     r3, r0, r1
        tst     r3, #3
        bne     5f
1:      cmp     r2, #0
        bxeq    lr
        tst     r0, #3
        beq     2f
        ldrb    r3, [r0, #-1]!
        strb    r3, [r1, #-1]!
        sub     r2, r2, #1
        b       1b
2:      subs    r2, r2, #32                 @ the count less 32 each step keeps its low
        blo     4f                          @ five bits, which the tail reads
        push    {r4-r9}
3:      ldmdb   r0!, {r3-r9, ip}
        stmdb   r1!, {r3-r9, ip}
        subs    r2, r2, #32
        bhs     3b
        pop     {r4-r9}
4:      movs    r2, r2, lsl #28             @ under 32 left: C = 16 bytes, N = 8 bytes
        ldmdbcs r0!, {r3, ip}
        stmdbcs r1!, {r3, ip}
        ldmdbcs r0!, {r3, ip}
        stmdbcs r1!, {r3, ip}
        ldmdbmi r0!, {r3, ip}
        stmdbmi r1!, {r3, ip}
        movs    r2, r2, lsl #2              @ C = a word, N = a halfword
        ldrcs   r3, [r0, #-4]!
        strcs   r3, [r1, #-4]!
        ldrhmi  r3, [r0, #-2]!
        strhmi  r3, [r1, #-2]!
        movs    r2, r2, lsl #2              @ C = a byte
        ldrbcs  r3, [r0, #-1]
        strbcs  r3, [r1, #-1]
        bx      lr
5:      cmp     r2, #0
        bxeq    lr
        ldrb    r3, [r0, #-1]!
        strb    r3, [r1, #-1]!
        sub     r2, r2, #1
        b       5b
END copyBackward

@ zeroFill(address, bytes): 32-byte steps for counts of 64 and more.
ENTRY zeroFill
        mov     r2, #0
1:      cmp     r1, #0
        bxeq    lr
        tst     r0, #3
        beq     2f
        strb    r2, [r0], #1
        sub     r1, r1, #1
        b       1b
2:      cmp     r1, #64
        blo     4f
        push    {r4-r8}
        mov     r3, #0
        mov     r4, #0
        mov     r5, #0
        mov     r6, #0
        mov     r7, #0
        mov     r8, #0
        mov     ip, #0
3:      stmia   r0!, {r2-r8, ip}
        sub     r1, r1, #32
        cmp     r1, #32
        bhs     3b
        pop     {r4-r8}
4:      cmp     r1, #4
        blo     5f
        str     r2, [r0], #4
        sub     r1, r1, #4
        b       4b
5:      cmp     r1, #0
        bxeq    lr
        strb    r2, [r0], #1
        sub     r1, r1, #1
        b       5b
END zeroFill

        .section .note.GNU-stack, "", %progbits
