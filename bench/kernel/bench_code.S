@ Compiled-code loops for the kernel entry benchmark, laid out as compiled methods.

        .syntax unified
        .arm
        .text

        .macro FUNCTION name
        .global \name
        .type \name, %function
        .p2align 2
\name:
        .endm

@ bench_monitorPairs(object, count): monitorEnter and monitorExit count times.
FUNCTION bench_monitorPairs
        mov     ip, sp
        stmfd   sp!, {r4, r5, fp, ip, lr}
        add     fp, sp, #20
        mov     r4, r0
        mov     r5, r1
1:      mov     r0, r4
        bl      monitorEnter
        mov     r0, r4
        bl      monitorExit
        subs    r5, r5, #1
        bne     1b
        ldmfd   sp!, {r4, r5, fp, ip, pc}

@ bench_isInstance(object, class, count): TypeCheck.isInstance count times.
FUNCTION bench_isInstance
        mov     ip, sp
        stmfd   sp!, {r4, r5, r6, fp, ip, lr}
        add     fp, sp, #24
        mov     r4, r0
        mov     r5, r1
        mov     r6, r2
1:      mov     r0, r4
        mov     r1, r5
        bl      TypeCheck.isInstance
        subs    r6, r6, #1
        bne     1b
        ldmfd   sp!, {r4, r5, r6, fp, ip, pc}

@ bench_throwCatch(count): count divisions by zero one frame down, each caught here.
FUNCTION bench_throwCatch
        ldr     ip, =bench_catchTable + 1
        stmfd   sp!, {r4, fp, ip, lr}
        add     fp, sp, #16
        mov     r4, r0
1:      mov     r0, #1
        mov     r1, #0
        .global bench_throwCall
bench_throwCall:
        bl      bench_divide
        .global bench_throwAfter
bench_throwAfter:
        .global bench_catchHandler
bench_catchHandler:
        subs    r4, r4, #1
        bne     1b
        ldmfd   sp!, {r4, fp, ip, pc}
        .ltorg

FUNCTION bench_divide
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
        bl      intDivide
        .global bench_divideReturn
bench_divideReturn:
        ldmfd   sp!, {fp, ip, pc}

@ bench_return(): returns at once, for the call-in round trip.
FUNCTION bench_return
        bx      lr

        .data
        .p2align 2
        .global bench_catchTable
bench_catchTable:
        .word   bench_throwCall, bench_throwAfter, bench_catchHandler, 0
        .word   0, 0, 0, 0

        .section .note.GNU-stack, "", %progbits
