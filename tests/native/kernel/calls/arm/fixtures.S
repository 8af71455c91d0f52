@ Compiled-code fixtures: methods laid out as the code generator lays them out (prologue
@ STMFD {r4.., fp, ip, lr} with the method word in ip, ADD fp, stack check, epilogue
@ LDMFD), with exception tables in writable data that the tests fill in.

#include "layout/poll_block.h"

        .syntax unified
        .arm
        .text

        .macro FIXTURE name
        .global \name
        .type \name, %function
        .p2align 2
\name:
        .endm

        .macro MARK name
        .global \name
\name:
        .endm

@ fixture_outer(a0, a1, a2, callee): calls callee(a0, a1, a2) at fixture_outerCall
@ inside its exception table fixture_outerTable. Answers r0 = the callee's result and
@ r1 = 0, or from handler n: r0 = n (99 when r4 was not given back) and r1 = exception.
FIXTURE fixture_outer
        ldr     ip, =fixture_outerTable + 1
        stmfd   sp!, {r4, fp, ip, lr}
        add     fp, sp, #16
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        ldr     r4, =0x4444AAAA
MARK fixture_outerCall
        blx     r3
MARK fixture_outerAfterCall
        mov     r1, #0
        ldmfd   sp!, {r4, fp, ip, pc}
MARK fixture_handler1
        mov     r1, r0
        mov     r0, #1
        b       1f
MARK fixture_handler2
        mov     r1, r0
        mov     r0, #2
        b       1f
MARK fixture_handler3
        mov     r1, r0
        mov     r0, #3
1:      ldr     r2, =0x4444AAAA
        cmp     r4, r2
        movne   r0, #99
        ldmfd   sp!, {r4, fp, ip, pc}
        .ltorg

@ fixture_divideTwoDeep(a, b): a / b two frames down, through intDivide.
FIXTURE fixture_divideTwoDeep
        mov     ip, sp
        stmfd   sp!, {r4, r5, fp, ip, lr}
        add     fp, sp, #20
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        mov     r4, #0x11
        mov     r5, #0x22
MARK fixture_middleCall
        bl      fixture_divide
        ldmfd   sp!, {r4, r5, fp, ip, pc}

FIXTURE fixture_divide
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
MARK fixture_divideCall
        bl      intDivide
MARK fixture_divideReturn
        ldmfd   sp!, {fp, ip, pc}

@ fixture_loadField(object): word 3 of the object, with the explicit null check.
FIXTURE fixture_loadField
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
        cmp     r0, #0
MARK fixture_nullCheck
        bleq    trapNullPointer
        ldr     r0, [r0, #12]
        ldmfd   sp!, {fp, ip, pc}

@ fixture_synchronizedLoad(lock, object): synchronized on lock, word 3 of the object.
FIXTURE fixture_synchronizedLoad
        mov     ip, #2
        stmfd   sp!, {r4, r5, fp, ip, lr}
        mov     r4, r0
        mov     r5, r1
        add     fp, sp, #20
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        mov     r0, r4
        bl      monitorEnter
        cmp     r5, #0
        bleq    trapNullPointer
        ldr     r5, [r5, #12]
        mov     r0, r4
        bl      monitorExit
        mov     r0, r5
        ldmfd   sp!, {r4, r5, fp, ip, pc}

@ fixture_releasedThenTrap(lock): synchronized on lock, releases it itself, then raises
@ java.lang.Error through the error trap.
FIXTURE fixture_releasedThenTrap
        mov     ip, #2
        stmfd   sp!, {r4, fp, ip, lr}
        mov     r4, r0
        add     fp, sp, #16
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        mov     r0, r4
        bl      monitorEnter
        mov     r0, r4
        bl      monitorExit
        bl      trapError
        ldmfd   sp!, {r4, fp, ip, pc}

@ fixture_throw(throwable): athrow.
FIXTURE fixture_throw
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
MARK fixture_throwCall
        bl      throwException
        ldmfd   sp!, {fp, ip, pc}

@ fixture_explicitTrap(kind): throwTrap with its own call's address and frame.
FIXTURE fixture_explicitTrap
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
MARK fixture_explicitTrapCall
        sub     r1, pc, #8
        mov     r2, fp
        bl      throwTrap
        ldmfd   sp!, {fp, ip, pc}

@ fixture_rethrowStub(exception): the end of a native stub that found the exception
@ pending after its frame was gone.
FIXTURE fixture_rethrowStub
        mov     r3, r0
        mov     r2, lr
        b       rethrowPendingException

@ fixture_throughKernel(callee, argument): calls fixture_native(callee, argument) in C++
@ through the trampoline; the native calls the callee back.
FIXTURE fixture_throughKernel
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
MARK fixture_nativeCall
        bl      fixture_nativeEntry
        ldmfd   sp!, {fp, ip, pc}

FIXTURE fixture_nativeEntry
        push    {r4, r5, ip}
        ldr     r4, =fixture_native
        mov     r5, #0
        b       brevanic_kernelCall
        .ltorg

@ fixture_sixArguments(): calls fixture_sumEntry(1, 2, 3, 4, 5, 6), the last two words in
@ its outgoing frame words at sp.
FIXTURE fixture_sixArguments
        mov     ip, sp
        stmfd   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        sub     sp, sp, #8
        mov     r0, #5
        str     r0, [sp]
        mov     r0, #6
        str     r0, [sp, #4]
        mov     r0, #1
        mov     r1, #2
        mov     r2, #3
        mov     r3, #4
        bl      fixture_sumEntry
        add     sp, sp, #8
        ldmfd   sp!, {r4-r9, fp, ip, pc}

FIXTURE fixture_sumEntry
        push    {r4, r5, ip}
        ldr     r4, =fixture_sum
        mov     r5, #0
        b       brevanic_kernelCall
        .ltorg

@ fixture_recurse(): calls itself until the stack overflows.
FIXTURE fixture_recurse
        mov     ip, sp
        stmfd   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        sub     sp, sp, #16
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, sp
        blhi    stackOverflow
        bl      fixture_recurse
        add     sp, sp, #16
        ldmfd   sp!, {r4-r9, fp, ip, pc}

@ fixture_recurseLarge(): the same with a frame of 200 bytes and the large-frame check.
FIXTURE fixture_recurseLarge
        mov     ip, sp
        stmfd   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        sub     r0, sp, #200
        ldr     ip, [sl, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     ip, r0
        blhi    stackOverflowLargeFrame
        mov     sp, r0
        bl      fixture_recurseLarge
        add     sp, sp, #200
        ldmfd   sp!, {r4-r9, fp, ip, pc}

@ fixture_interfaceCall(receiver, interface): the receiver's group for the interface,
@ with r1-r3 checked to survive the lookup (r0 = 0 when they did not).
FIXTURE fixture_interfaceCall
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
        mov     ip, r1
        ldr     r1, =0x1111
        ldr     r2, =0x2222
        ldr     r3, =0x3333
        bl      lookupInterfaceMethod
        mov     r0, ip
        ldr     ip, =0x1111
        cmp     r1, ip
        ldreq   ip, =0x2222
        cmpeq   r2, ip
        ldreq   ip, =0x3333
        cmpeq   r3, ip
        movne   r0, #0
        ldmfd   sp!, {fp, ip, pc}
        .ltorg

@ fixture_initializerGuard: the guard of a static initialiser; the class record is in
@ fixture_initClass. fixture_initializerBody counts its runs in fixture_initRuns and
@ raises ArithmeticException when fixture_initFails is set.
FIXTURE fixture_initializerGuard
        ldr     r0, =fixture_initClass
        ldr     r0, [r0]
        b       ensureInitialized
FIXTURE fixture_initializerBody
        mov     ip, sp
        stmfd   sp!, {fp, ip, lr}
        add     fp, sp, #12
        ldr     r0, =fixture_initRuns
        ldr     r1, [r0]
        add     r1, r1, #1
        str     r1, [r0]
        ldr     r0, =fixture_initFails
        ldr     r0, [r0]
        cmp     r0, #0
        blne    trapArithmetic
        ldmfd   sp!, {fp, ip, pc}
        .ltorg

@ fixture_throwLoop(count, object): count divisions by zero one frame down, each caught
@ here, with the object held in r5 alone; answers the object's word 3.
FIXTURE fixture_throwLoop
        ldr     ip, =fixture_loopTable + 1
        stmfd   sp!, {r4, r5, fp, ip, lr}
        add     fp, sp, #20
        mov     r4, r0
        mov     r5, r1
1:      mov     r0, #1
        mov     r1, #0
MARK fixture_loopCall
        bl      fixture_divide
MARK fixture_loopHandler
        subs    r4, r4, #1
        bne     1b
        ldr     r0, [r5, #12]
        ldmfd   sp!, {r4, r5, fp, ip, pc}
        .ltorg

        .data
        .p2align 2
fixture_loopTable:
        .word   fixture_loopCall, fixture_loopHandler, fixture_loopHandler, 0
        .word   0, 0, 0, 0
        .global fixture_outerTable
fixture_outerTable:
        .space  16 * 5
        .global fixture_initClass, fixture_initRuns, fixture_initFails
fixture_initClass:
        .word   0
fixture_initRuns:
        .word   0
fixture_initFails:
        .word   0

        .section .note.GNU-stack, "", %progbits
