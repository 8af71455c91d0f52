@ Test harness: calls an arithmetic entry the way compiled code does and records what the
@ caller can observe.
@
@ void callArithEntry(EntryCall* call), with EntryCall laid out as
@   +0 entry address, +4..+16 r0-r3 for the call, +20..+24 r0-r1 after it,
@   +28 address of the calling instruction, +32 sp before, +36 sp after,
@   +40..+68 r4-r11 after the call (loaded with kRegisterPattern + n before it).
@ The entry is called with sp = 4 mod 8, as a Java stack may be.
@
@ trapArithmetic: stands in for the kernel's trap entry. It records lr - 4 (the call site
@ the trap reports) in arithTrapSite and returns to lr with r0 = r1 = 0x7ea9 as if the
@ faulting entry had returned.

        .syntax unified
        .arm
        .text

        .global callArithEntry
        .type callArithEntry, %function
        .p2align 2
callArithEntry:
        push    {r4-r11, lr}            @ 36 bytes: sp is now 4 mod 8
        sub     sp, sp, #8              @ still 4 mod 8
        str     r0, [sp]
        str     sp, [r0, #32]
        ldr     r4, =0x40404040
        ldr     r5, =0x50505050
        ldr     r6, =0x60606060
        ldr     r7, =0x70707070
        ldr     r8, =0x80808080
        ldr     r9, =0x90909090
        ldr     r10, =0xa0a0a0a0
        ldr     r11, =0xb0b0b0b0
        ldr     ip, [r0]
        ldr     r1, [r0, #8]
        ldr     r2, [r0, #12]
        ldr     r3, [r0, #16]
        ldr     r0, [r0, #4]
1:      blx     ip
        ldr     ip, [sp]
        str     r0, [ip, #20]
        str     r1, [ip, #24]
        adr     r0, 1b
        str     r0, [ip, #28]
        str     sp, [ip, #36]
        add     r0, ip, #40
        stmia   r0, {r4-r11}
        add     sp, sp, #8
        pop     {r4-r11, pc}
        .ltorg
        .size callArithEntry, . - callArithEntry

        .global trapArithmetic
        .type trapArithmetic, %function
trapArithmetic:
        sub     ip, lr, #4
        ldr     r0, =arithTrapSite
        str     ip, [r0]
        ldr     r0, =0x7ea9
        mov     r1, r0
        bx      lr
        .ltorg
        .size trapArithmetic, . - trapArithmetic

        .data
        .global arithTrapSite
        .p2align 2
arithTrapSite:
        .word   0

        .section .note.GNU-stack, "", %progbits
