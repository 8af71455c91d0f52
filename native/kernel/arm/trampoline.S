@ The trampoline from compiled code into C++, and the call-in from C++ into compiled code.
@
@ Trampoline. An entry pushes Java's r4, r5 and ip on the Java stack, loads the C++
@ target into r4 and the anchor kind into r5, and branches to brevanic_kernelCall with
@ the arguments in r0-r3 and the return address in lr. The trampoline writes an anchor
@ just below the context's kernel position, links it into the chain, switches to the
@ kernel stack (8-byte aligned, as the procedure call standard wants) and calls the
@ target with r0-r3. On return it dispatches a pending exception; otherwise it unlinks
@ the anchor, points r10 at the poll block with the context's stack limit copied into it
@ when it changed and the context's thread (layout/poll_block.h), reloads r4-r9, fp and sp from the anchor, and for preserving
@ entries r0-r3 and ip, and returns to compiled code with the result in r0:r1.
@
@ Call-in. brevanic_callJava(context, call) saves the C++ callee-saved registers, writes a
@ call-in record on the kernel stack, moves to the Java stack below the innermost
@ stretch, and calls the code with fp = 0 and r10 = the poll block, which holds the
@ context's stack limit. A normal return
@ stores r0:r1 in the call block; an exception that leaves the stretch comes back
@ through brevanic_resumeRecord with the exception already in the block.

        .syntax unified
        .arm
        .text
#include "context_offsets.inc"
#include "layout/poll_block.h"

ENTRY brevanic_kernelCall
        ldr     ip, =brevanic_currentContext
        ldr     ip, [ip]
        ldr     ip, [ip, #CTX_KERNEL_POSITION]
        sub     ip, ip, #REC_BYTES          @ the anchor
        stmia   ip, {r0-r3}
        str     r5, [ip, #REC_KIND]
        add     r0, ip, #24
        stmia   r0, {r6-r11}
        pop     {r0, r1, r2}                @ Java's r4, r5, ip
        str     r0, [ip, #REC_R4]
        str     r1, [ip, #REC_R4 + 4]
        str     r2, [ip, #REC_IP]
        str     sp, [ip, #REC_SP]
        str     lr, [ip, #REC_PC]
        ldr     r6, =brevanic_currentContext
        ldr     r6, [r6]
        ldr     r0, [r6, #CTX_CHAIN]
        str     r0, [ip, #REC_LINK]
        str     ip, [r6, #CTX_CHAIN]
        mov     sp, ip
        ldmia   sp, {r0-r3}
        blx     r4
        ldr     r6, =brevanic_currentContext
        ldr     r6, [r6]
        ldr     r2, [r6, #CTX_PENDING]
        cmp     r2, #0
        bne     dispatch
        ldr     ip, [r6, #CTX_CHAIN]        @ the anchor
        ldr     r2, [ip, #REC_LINK]
        str     r2, [r6, #CTX_CHAIN]
        b       resumeAnchor
dispatch:
        mov     r0, r6
        bl      brevanic_dispatchPending    @ answers the record to resume, unlinked
        b       brevanic_resumeRecord
        .ltorg
END brevanic_kernelCall

@ Resumes at a chain record that is no longer linked: r0 = the record.
ENTRY brevanic_resumeRecord
        mov     ip, r0
        ldr     r6, =brevanic_currentContext
        ldr     r6, [r6]
        ldr     r2, [ip, #REC_KIND]
        cmp     r2, #KIND_CALL_IN
        beq     callInThrown
resumeAnchor:                               @ ip = anchor, r6 = context, r0:r1 = result
        ldr     r2, [ip, #REC_KIND]
        cmp     r2, #KIND_ANCHOR_PRESERVING
        ldmiaeq ip, {r0-r3}
        ldr     r7, [r6, #CTX_STACK_LIMIT]
        ldr     r10, =brevanic_pollBlock
        ldr     r8, [r10, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     r8, r7
        blne    setStackLimit
        ldr     r8, [r6, #CTX_THREAD]
        str     r8, [r10, #BREVANIC_POLL_THREAD_OFFSET]
        add     lr, ip, #REC_R4
        ldmia   lr, {r4-r9}
        ldr     fp, [ip, #REC_FP]
        ldr     sp, [ip, #REC_SP]
        ldr     lr, [ip, #REC_PC]
        ldr     ip, [ip, #REC_IP]
        bx      lr
callInThrown:
        ldr     sp, [ip, #REC_SP]
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .ltorg
END brevanic_resumeRecord

@ void brevanic_callJava(ExecutionContext* context, JavaCall* call)
ENTRY brevanic_callJava
        push    {r4-r11, lr}
        sub     sp, sp, #4                  @ 40 bytes: the 8-byte alignment stays
        @ The record goes below sp when C++ runs on this context's kernel stack, else
        @ below the context's kernel position.
        mov     ip, sp
        ldr     r2, [r0, #CTX_KERNEL_LOW]
        ldr     r3, [r0, #CTX_KERNEL_HIGH]
        cmp     ip, r2
        bls     1f
        cmp     ip, r3
        bls     2f
1:      ldr     ip, [r0, #CTX_KERNEL_POSITION]
2:      bic     ip, ip, #7
        sub     ip, ip, #REC_BYTES
        str     sp, [ip, #REC_SP]
        str     r1, [ip, #REC_CALL]
        ldr     r2, [r0, #CTX_KERNEL_POSITION]
        str     r2, [ip, #REC_KERNEL_POSITION]
        mov     r2, #KIND_CALL_IN
        str     r2, [ip, #REC_KIND]
        @ The new stretch starts below the innermost anchor's Java sp, or at the top.
        ldr     r2, [r0, #CTX_CHAIN]
        str     r2, [ip, #REC_LINK]
        ldr     r3, [r0, #CTX_JAVA_TOP]
        cmp     r2, #0
        beq     3f
        ldr     r4, [r2, #REC_KIND]
        cmp     r4, #KIND_CALL_IN
        ldrne   r3, [r2, #REC_SP]
3:      str     r3, [ip, #REC_JAVA_SP]
        str     ip, [r0, #CTX_CHAIN]
        str     ip, [r0, #CTX_KERNEL_POSITION]
        mov     r4, r0                      @ compiled code keeps r4 and r5
        mov     r5, r1
        mov     sp, r3
        mov     fp, #0
        ldr     r7, [r4, #CTX_STACK_LIMIT]
        ldr     r10, =brevanic_pollBlock
        ldr     r8, [r10, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        cmp     r8, r7
        blne    setStackLimit
        ldr     r8, [r4, #CTX_THREAD]
        str     r8, [r10, #BREVANIC_POLL_THREAD_OFFSET]
        ldr     ip, [r5, #CALL_CODE]
        add     r0, r5, #CALL_ARGS
        ldmia   r0, {r0-r3}
        blx     ip
        str     r0, [r5, #CALL_RESULT]
        str     r1, [r5, #CALL_RESULT + 4]
        mov     r0, #0
        str     r0, [r5, #CALL_THROWN]
        ldr     ip, [r4, #CTX_CHAIN]        @ the call-in record
        ldr     r0, [ip, #REC_LINK]
        str     r0, [r4, #CTX_CHAIN]
        ldr     r0, [ip, #REC_KERNEL_POSITION]
        str     r0, [r4, #CTX_KERNEL_POSITION]
        ldr     sp, [ip, #REC_SP]
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .ltorg
END brevanic_callJava

@ A new stack limit r7 (another thread's, or the stack grown or its reserve taken) into the
@ poll block r10: word 1, and the entry limit unless a switch is due, which the flag read
@ after a full barrier tells (layout/poll_block.h: a timer storing the flag and then the
@ entry limit at this moment cannot be overwritten). The barrier is the kernel's user
@ helper, which changes no register. Clobbers r8, r9, lr and the flags.
setStackLimit:
        mov     r9, lr
        str     r7, [r10, #BREVANIC_POLL_STACK_LIMIT_OFFSET]
        str     r7, [r10, #BREVANIC_POLL_ENTRY_LIMIT_OFFSET]
        mvn     r8, #0xf000
        sub     r8, r8, #0x5f               @ 0xffff0fa0, __kuser_memory_barrier
        blx     r8
        ldr     r8, [r10, #BREVANIC_POLL_FLAG_OFFSET]
        cmp     r8, #0
        mvnne   r8, #0
        strne   r8, [r10, #BREVANIC_POLL_ENTRY_LIMIT_OFFSET]
        bx      r9

        .section .note.GNU-stack, "", %progbits
