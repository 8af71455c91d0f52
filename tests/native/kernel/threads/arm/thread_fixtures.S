@ A compiled-code loop for the scheduler: fixture_pollLoop(counter, iterations) adds 1 to
@ the word at `counter` per iteration and ends each with the reschedule poll, after
@ setting the flag itself so that every back-edge is a scheduler tick. r4 and r5 carry
@ its state across the polls. Answers 0x600D when r6-r9 came back as they were.

#include "layout/poll_block.h"

        .syntax unified
        .arm
        .text

        .global fixture_pollLoop
        .type fixture_pollLoop, %function
        .p2align 2
fixture_pollLoop:
        mov     ip, sp
        stmfd   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        mov     r4, r0
        mov     r5, r1
        ldr     r6, =0x66666666
        ldr     r7, =0x77777777
        ldr     r8, =0x88888888
        ldr     r9, =0x99999999
1:      ldr     r2, [r4]
        add     r2, r2, #1
        str     r2, [r4]
        mov     r3, #1
        str     r3, [sl, #BREVANIC_POLL_FLAG_OFFSET]
        ldr     lr, [sl, #BREVANIC_POLL_FLAG_OFFSET]
        cmp     lr, #0
        blne    pollReschedule
        subs    r5, r5, #1
        bne     1b
        ldr     r0, =0x600D
        ldr     r2, =0x66666666
        cmp     r6, r2
        ldreq   r2, =0x77777777
        cmpeq   r7, r2
        ldreq   r2, =0x88888888
        cmpeq   r8, r2
        ldreq   r2, =0x99999999
        cmpeq   r9, r2
        movne   r0, #0
        ldmfd   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size fixture_pollLoop, . - fixture_pollLoop

@ fixture_recurseDepth(n), fixture_recurseDepthLarge(n): recurse n levels, with frames of
@ 52 and of 236 bytes (the second through the large-frame check). Each level keeps n in
@ a frame word and in r4 and counts itself on the way back when both survived, so the
@ answer is n when every frame came through the stack's moves intact.
        .macro RECURSE name, extra, large
        .global \name
        .type \name, %function
        .p2align 2
\name:
        mov     ip, sp
        stmfd   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        mov     r4, r0                      @ r0-r3 do not survive the stack check
        .if \large
        sub     r0, sp, #\extra
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, r0
        blhi    stackOverflowLargeFrame
        mov     sp, r0
        .else
        sub     sp, sp, #\extra
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        .endif
        mov     r0, r4
        str     r0, [sp]
        cmp     r0, #0
        beq     1f
        sub     r0, r0, #1
        bl      \name
        ldr     r1, [sp]
        cmp     r1, r4
        addeq   r0, r0, #1
1:      add     sp, sp, #\extra
        ldmfd   sp!, {r4-r9, fp, ip, pc}
        .size \name, . - \name
        .endm

        RECURSE fixture_recurseDepth, 16, 0
        RECURSE fixture_recurseDepthLarge, 200, 1

@ fixture_recurseInKernel(n): keeps a marker in its frame and r4, calls C++
@ (fixture_recurseBack through the trampoline), which calls fixture_recurseDepth(n) back;
@ answers that result + 0x10000 when its own frame word and r4 came through.
        .global fixture_recurseInKernel
        .type fixture_recurseInKernel, %function
        .p2align 2
fixture_recurseInKernel:
        mov     ip, sp
        stmfd   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        sub     sp, sp, #16
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        ldr     r4, =0x4A4A4A4A
        str     r4, [sp]
        bl      fixture_recurseBackEntry
        ldr     r1, [sp]
        cmp     r1, r4
        addeq   r0, r0, #0x10000
        add     sp, sp, #16
        ldmfd   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size fixture_recurseInKernel, . - fixture_recurseInKernel

fixture_recurseBackEntry:
        push    {r4, r5, ip}
        ldr     r4, =fixture_recurseBack
        mov     r5, #0
        b       brevanic_kernelCall
        .ltorg

        .section .note.GNU-stack, "", %progbits
