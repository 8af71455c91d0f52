@ A native-resource clean-up in compiled code: counts its calls and keeps the object it
@ was called for.

        .syntax unified
        .arm
        .text

        .global fixture_cleanUp
        .type fixture_cleanUp, %function
        .p2align 2
fixture_cleanUp:
        ldr     r1, =fixture_cleanUps
        ldr     r2, [r1]
        add     r2, r2, #1
        str     r2, [r1]
        ldr     r1, =fixture_cleanedObject
        str     r0, [r1]
        bx      lr
        .ltorg

        .data
        .global fixture_cleanUps, fixture_cleanedObject
        .p2align 2
fixture_cleanUps:
        .word   0
fixture_cleanedObject:
        .word   0

        .section .note.GNU-stack,"",%progbits
