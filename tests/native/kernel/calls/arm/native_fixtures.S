@ Natives as the image binds them: a trampoline entry naming the C++ function, called
@ straight from compiled code.

        .syntax unified
        .arm
        .text

        .macro NATIVE name, body
        .global \name
        .type \name, %function
        .p2align 2
\name:
        push    {r4, r5, ip}
        ldr     r4, =\body
        mov     r5, #0
        b       brevanic_kernelCall
        .ltorg
        .endm

NATIVE native_fixture_throwByCode, nativeFixtureThrowByCode
NATIVE native_fixture_pendingByName, nativeFixturePendingByName
