@ Copy and zero-fill routines for compiled code. Leaf routines on the Java stack (4-byte
@ alignment is enough); they preserve r4-r11 and may change r0-r3, ip and the flags.

        .syntax unified
        .arm
        .text
#include "context_offsets.inc"

@ copyForward(source, destination, bytes): any alignment, lowest address first. Word
@ moves when both addresses can be aligned, eight words per step for long runs.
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
2:      cmp     r2, #32
        blo     4f
        push    {r4-r9}
3:      ldmia   r0!, {r3-r9, ip}
        stmia   r1!, {r3-r9, ip}
        sub     r2, r2, #32
        cmp     r2, #32
        bhs     3b
        pop     {r4-r9}
4:      cmp     r2, #4
        blo     5f
        ldr     r3, [r0], #4
        str     r3, [r1], #4
        sub     r2, r2, #4
        b       4b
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
2:      cmp     r2, #32
        blo     4f
        push    {r4-r9}
3:      ldmdb   r0!, {r3-r9, ip}
        stmdb   r1!, {r3-r9, ip}
        sub     r2, r2, #32
        cmp     r2, #32
        bhs     3b
        pop     {r4-r9}
4:      cmp     r2, #4
        blo     5f
        ldr     r3, [r0, #-4]!
        str     r3, [r1, #-4]!
        sub     r2, r2, #4
        b       4b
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
