@ String routines for compiled code. Leaf routines on the Java stack; they preserve r4-r11
@ and may change r0-r3, ip and the flags.

        .syntax unified
        .arm
        .text
#include "context_offsets.inc"
#include "layout/string_layout.h"

        .equ STRING_VALUE, BREVANIC_STRING_VALUE_OFFSET
        .equ STRING_OFFSET, BREVANIC_STRING_OFFSET_OFFSET
        .equ STRING_COUNT, BREVANIC_STRING_COUNT_OFFSET

@ stringIndexOfChar(string, ch, from): String.indexOf(int, int) of a string that is not null,
@ called by compiled code in place of the method. Answers the index of the first character
@ equal to ch at or after from (a negative from counts from 0), or -1. The characters lie at
@ value + offset whether value is a heap array or 0 (an image or suite constant). It neither
@ polls nor allocates, so the string stays where it is while it reads. Its 124 bytes start
@ on a 128-byte boundary, so never straddle a page: qemu chains no branch between pages.
        .balign 128
ENTRY stringIndexOfChar
        ldr     r3, [r0, #STRING_COUNT]
        bic     r2, r2, r2, asr #31         @ a negative start is 0
        subs    r3, r3, r2                  @ the characters from the start on
        ble     9f
        cmp     r1, #0x10000
        bhs     9f                          @ no character has that value
        ldr     ip, [r0, #STRING_VALUE]
        ldr     r0, [r0, #STRING_OFFSET]
        add     ip, ip, r0                  @ the address of character 0
        add     r0, ip, r2, lsl #1          @ the next character to read
        tst     r3, #1
        add     r3, r0, r3, lsl #1          @ the end
        beq     1f
        ldrh    r2, [r0], #2                @ an odd one first, then two at a time
        cmp     r2, r1
        beq     8f
        cmp     r0, r3
        beq     9f
1:      ldrh    r2, [r0], #2
        cmp     r2, r1
        ldrhne  r2, [r0], #2
        cmpne   r2, r1
        beq     8f
        cmp     r0, r3
        bne     1b
9:      mvn     r0, #0
        bx      lr
8:      sub     r0, r0, ip                  @ past the character found
        mov     r0, r0, lsr #1
        sub     r0, r0, #1
        bx      lr
END stringIndexOfChar
