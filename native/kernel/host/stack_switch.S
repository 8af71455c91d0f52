# The green-thread switch (kernel/threads/stack_switch.h) for the x86-64 host tree.

        .text

        .globl  brevanic_switchStacks
        .type   brevanic_switchStacks, @function
# rdi = where to store the current stack pointer, rsi = the stack pointer to resume.
brevanic_switchStacks:
        .cfi_startproc
        pushq   %rbp
        pushq   %rbx
        pushq   %r12
        pushq   %r13
        pushq   %r14
        pushq   %r15
        movq    %rsp, (%rdi)
        movq    %rsi, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rbx
        popq    %rbp
        ret
        .cfi_endproc
        .size   brevanic_switchStacks, . - brevanic_switchStacks

        .globl  brevanic_stackStart
        .type   brevanic_stackStart, @function
# The first code on a fresh stack: calls the entry in r12 with the argument in r13. The
# entry never returns; unwinding stops here.
brevanic_stackStart:
        .cfi_startproc
        .cfi_undefined rip
        movq    %r13, %rdi
        callq   *%r12
        ud2
        .cfi_endproc
        .size   brevanic_stackStart, . - brevanic_stackStart

        .section .note.GNU-stack, "", @progbits
