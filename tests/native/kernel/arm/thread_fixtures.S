@ A compiled-code loop for the scheduler: fixture_pollLoop(counter, iterations) adds 1 to
@ the word at `counter` per iteration and ends each with the reschedule poll, after
@ setting the flag itself so that every back-edge is a scheduler tick. r4 and r5 carry
@ its state across the polls. Answers 0x600D when r6-r9 came back as they were.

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
        cmp     sl, sp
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
        ldr     lr, =rescheduleFlag
        mov     r3, #1
        str     r3, [lr]
        ldr     lr, [lr]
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

        .section .note.GNU-stack, "", %progbits
