@ The green-thread switch (kernel/threads/stack_switch.h). Ten words are saved so that a
@ suspended stack stays 8-byte aligned; r3 is only padding.

        .syntax unified
        .arm
        .text

        .global brevanic_switchStacks
        .type   brevanic_switchStacks, %function
@ r0 = where to store the current stack pointer, r1 = the stack pointer to resume.
brevanic_switchStacks:
        .fnstart
        .cantunwind
        stmfd   sp!, {r3-r11, lr}
        str     sp, [r0]
        mov     sp, r1
        ldmfd   sp!, {r3-r11, pc}
        .fnend
        .size   brevanic_switchStacks, . - brevanic_switchStacks

        .global brevanic_stackStart
        .type   brevanic_stackStart, %function
@ The first code on a fresh stack: calls the entry in r4 with the argument in r5. The
@ entry never returns.
brevanic_stackStart:
        .fnstart
        .cantunwind
        mov     r0, r5
        blx     r4
        bl      abort
        .fnend
        .size   brevanic_stackStart, . - brevanic_stackStart

        .section .note.GNU-stack, "", %progbits
