@ Runtime entries of compiled code: traps, throws, monitors, allocation, class
@ initialisation, type checks, interface dispatch, stack overflow, callPointer.
@
@ Arguments in r0-r3, result in r0 (r0:r1). Unless said otherwise an entry preserves
@ r4-r11 and may change r0-r3, ip, lr and the flags. Entries that raise an exception at
@ the caller's call site (the trap stubs, and the null and missing-method cases) are
@ reached with lr = the caller's return address, so the exception's code address is
@ lr - 4, in the caller's frame.

        .syntax unified
        .arm
        .text
#include "context_offsets.inc"
#include "kernel/heap/allocation_cursor.h"
#include "kernel/heap/kernel_roots.h"
#include "layout/class_layout.h"
#include "layout/heap_layout.h"
#include "layout/library_layout.h"
#include "layout/lock_record.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"
#include "layout/vm_thread.h"

@ ---- Traps: never return -----------------------------------------------------------

        .macro TRAP name, kind
        ENTRY \name
        mov     r0, #\kind
        KERNEL_CALL brevanic_raiseTrap
        END \name
        .endm

        TRAP trapNullPointer, 0
        TRAP trapArithmetic, 1
        TRAP trapArrayIndex, 2
        TRAP trapError, 5
        TRAP trapClassCast, 6
        TRAP trapNoClassDef, 7
        TRAP trapStringIndex, 8
        .ltorg

@ trapLinkError(message, kind): a reference the compiler could not resolve, used here;
@ raises the trap kind's error (5 Error, 7 NoClassDefFoundError) with the link error's
@ message at the caller's call site.
        KERNEL_ENTRY trapLinkError, brevanic_raiseLinkError

@ throwTrap(kind, code address, frame)
        KERNEL_ENTRY throwTrap, brevanic_throwTrap
@ throwException(throwable): athrow
        KERNEL_ENTRY throwException, brevanic_throwException

@ rethrowPendingException: branched to with the return address of a call in r2 and the
@ exception in r3; dispatches as if the call had thrown.
ENTRY rethrowPendingException
        mov     lr, r2
        mov     r0, r3
        KERNEL_CALL brevanic_throwException
        .ltorg
END rethrowPendingException

@ ---- Monitors: the uncontended forms inline -----------------------------------------
@
@ A lock word (ObjectHeader word 2) holds 0, the owning VMThread (thin) or a LockRecord;
@ an odd word 2k+1 (an image object: class records, so every static synchronized method,
@ and strings) names slot k of the lock side table, which holds the same states. Inline,
@ on the word or the slot alike: taking and leaving a free thin lock; on a record, re-entry
@ and leaving a re-entered level, taking a free record, and leaving it for good when no
@ thread is queued, no priority was lent and it heads the owner's held list. Everything
@ else (thin re-entry, which inflates, contention, priority hand-back, ownership errors)
@ is the C++'s. Only the running thread changes lock state between two switches, and
@ nothing here allocates (the side table stays where it is), so plain loads and stores
@ suffice.

        .equ LOCK_WORD, BREVANIC_OBJECT_LOCK_OFFSET
        .equ REC_FLAGS, BREVANIC_LOCK_RECORD_FLAGS_OFFSET
        .equ REC_RECURSION, BREVANIC_LOCK_RECORD_RECURSION_OFFSET
        .equ REC_OWNER, BREVANIC_LOCK_RECORD_OWNER_OFFSET
        .equ REC_ENTRY_QUEUE, BREVANIC_LOCK_RECORD_ENTRY_QUEUE_OFFSET
        .equ REC_NEXT_HELD, BREVANIC_LOCK_RECORD_NEXT_HELD_OFFSET
        .equ THREAD_HELD_LOCKS, BREVANIC_THREAD_HELD_LOCKS_OFFSET
@ Slot k of the side table, from r3 = the table + 2 * (2k+1): elements start 16 bytes in.
        .equ SIDE_SLOT, BREVANIC_ARRAY_ELEMENTS_OFFSET - 2

@ r3 = the side table + 2 * the odd lock word in r2, so that [r3, #SIDE_SLOT] is its slot;
@ r2 = the slot's state.
        .macro SIDE_TABLE_SLOT
        ldr     r3, =brevanic_kernelRoots + 4 * BREVANIC_KERNEL_ROOT_LOCK_SIDE_TABLE
        ldr     r3, [r3]
        add     r3, r3, r2, lsl #1
        ldr     r2, [r3, #SIDE_SLOT]
        .endm

@ Sets Z when the even, non-zero lock word in r2 is a LockRecord. Uses r3, ip.
        .macro IS_LOCK_RECORD
        ldr     r3, =brevanic_lockRecordClassWord
        ldr     r3, [r3]
        ldr     ip, [r2]
        cmp     ip, r3
        .endm

@ The inline paths of both enter entries; the C++ body for the rest.
        .macro MONITOR_ENTER kernel
        cmp     r0, #0
        beq     trapNullPointer
        ldr     r1, =brevanic_currentContext
        ldr     r1, [r1]
        ldr     r1, [r1, #CTX_THREAD]
        ldr     r2, [r0, #LOCK_WORD]
        cmp     r2, #0
        streq   r1, [r0, #LOCK_WORD]
        bxeq    lr
        tst     r2, #1
        bne     3f                          @ side-table slot
4:      cmp     r2, r1
        beq     1f                          @ thin re-entry: inflates
        IS_LOCK_RECORD
        bne     1f                          @ another thread's thin lock
        ldrb    ip, [r2, #REC_FLAGS]
        tst     ip, #BREVANIC_LOCK_RECORD_LOCKED
        beq     2f
        ldr     r3, [r2, #REC_OWNER]
        cmp     r3, r1
        bne     1f                          @ another thread's record
        ldrh    r3, [r2, #REC_RECURSION]
        add     r3, r3, #1
        strh    r3, [r2, #REC_RECURSION]
        bx      lr
2:      orr     ip, ip, #BREVANIC_LOCK_RECORD_LOCKED
        strb    ip, [r2, #REC_FLAGS]
        str     r1, [r2, #REC_OWNER]
        mov     r3, #0
        strh    r3, [r2, #REC_RECURSION]
        ldr     r3, [r1, #THREAD_HELD_LOCKS]
        str     r3, [r2, #REC_NEXT_HELD]
        str     r2, [r1, #THREAD_HELD_LOCKS]
        bx      lr
3:      SIDE_TABLE_SLOT
        cmp     r2, #0
        streq   r1, [r3, #SIDE_SLOT]
        bxeq    lr
        b       4b
1:      KERNEL_CALL \kernel
        .endm

ENTRY monitorEnter
        MONITOR_ENTER brevanic_monitorEnter
        .ltorg
END monitorEnter

@ The prologue of a synchronized method: a take the C++ fails leaves the frame unmarked.
ENTRY methodMonitorEnter
        MONITOR_ENTER brevanic_methodMonitorEnter
        .ltorg
END methodMonitorEnter

ENTRY monitorExit
        cmp     r0, #0
        beq     trapNullPointer
        ldr     r1, =brevanic_currentContext
        ldr     r1, [r1]
        ldr     r1, [r1, #CTX_THREAD]
        ldr     r2, [r0, #LOCK_WORD]
        cmp     r2, r1
        moveq   r2, #0
        streq   r2, [r0, #LOCK_WORD]
        bxeq    lr
        tst     r2, #1
        bne     3f                          @ side-table slot
        cmp     r2, #0
        beq     1f                          @ not held: the C++ throws
4:      IS_LOCK_RECORD
        bne     1f                          @ another thread's thin lock
        ldr     r3, [r2, #REC_OWNER]
        cmp     r3, r1
        bne     1f
        ldrb    ip, [r2, #REC_FLAGS]
        tst     ip, #BREVANIC_LOCK_RECORD_LOCKED
        beq     1f
        ldrh    r3, [r2, #REC_RECURSION]
        subs    r3, r3, #1
        strhpl  r3, [r2, #REC_RECURSION]
        bxpl    lr
        tst     ip, #BREVANIC_LOCK_RECORD_RAISED_PRIORITY
        bne     1f                          @ a lent priority goes back in the C++
        ldr     r3, [r2, #REC_ENTRY_QUEUE]
        cmp     r3, #0
        bne     1f                          @ hand-over
        ldr     r3, [r1, #THREAD_HELD_LOCKS]
        cmp     r3, r2
        bne     1f                          @ not the last taken: the C++ unlinks it
        ldr     r3, [r2, #REC_NEXT_HELD]
        str     r3, [r1, #THREAD_HELD_LOCKS]
        mov     r3, #0
        str     r3, [r2, #REC_NEXT_HELD]
        str     r3, [r2, #REC_OWNER]
        bic     ip, ip, #BREVANIC_LOCK_RECORD_LOCKED
        strb    ip, [r2, #REC_FLAGS]
        bx      lr
3:      SIDE_TABLE_SLOT
        cmp     r2, r1
        moveq   r2, #0
        streq   r2, [r3, #SIDE_SLOT]
        bxeq    lr
        cmp     r2, #0
        bne     4b
1:      KERNEL_CALL brevanic_monitorExit
        .ltorg
END monitorExit

@ ---- Allocation and initialisation -------------------------------------------------
@
@ Objects and arrays below 2^20 elements take the first chunk of the heap's first-fit
@ search inline when it fits (kernel/heap/allocation_cursor.h): the same chunk, split the same
@ way, with the same resume link, request size, allocation budget and torture countdown as
@ Heap::allocate would leave. The C++ does everything else: a chunk too small (it
@ searches on), the end of the list, pinning, a creation the torture or the spent budget
@ collects before, interfaces and abstract classes, throwables (their throw point) and
@ native resources.

        .equ CURSOR_LAST_REQUEST, BREVANIC_CURSOR_LAST_REQUEST
        .equ CURSOR_BUDGET_LEFT, BREVANIC_CURSOR_BUDGET_LEFT
        .equ CURSOR_SENTINEL, BREVANIC_CURSOR_SENTINEL
        .equ CURSOR_COLLECT_EVERY, BREVANIC_CURSOR_COLLECT_EVERY
        .equ CURSOR_COLLECT_COUNTDOWN, BREVANIC_CURSOR_COLLECT_COUNTDOWN
        .equ CURSOR_RESUME_LINK, BREVANIC_CURSOR_RESUME_LINK
        .equ CLASS_FLAGS, BREVANIC_CLASS_FLAGS_OFFSET
        .equ CLASS_SUPERCLASS, BREVANIC_CLASS_SUPERCLASS_OFFSET
        .equ CLASS_INSTANCE_SIZE, BREVANIC_CLASS_INSTANCE_SIZE_OFFSET
        .equ CLASS_DEPTH, BREVANIC_CLASS_DEPTH_OFFSET
        .equ CLASS_VTABLE, BREVANIC_CLASS_VTABLE_OFFSET
        .equ CHUNK_STATUS, BREVANIC_FREE_CHUNK_STATUS_OFFSET
        .equ CHUNK_NEXT, BREVANIC_FREE_CHUNK_NEXT_OFFSET
        .equ CHUNK_SIZE, BREVANIC_FREE_CHUNK_SIZE_OFFSET
        .equ CHUNK_CLASS, BREVANIC_FREE_CHUNK_CLASS_OFFSET
        .equ ARRAY_LENGTH, BREVANIC_ARRAY_LENGTH_OFFSET
        .equ ARRAY_ELEMENTS, BREVANIC_ARRAY_ELEMENTS_OFFSET
        .equ GRANULE, BREVANIC_GRANULE
        .if GRANULE - 32
        .error "FIRST_FIT zeroes whole granules of 32 bytes"
        .endif

@ FIRST_FIT slow: r2 = the request, a multiple of 32; answers in r3 the chunk, zeroed
@ from word 1 on, or branches to \slow having changed nothing in the heap. Keeps r0, r1;
@ uses r2-r8, ip and lr (the caller saved r4-r8 and lr).
        .macro FIRST_FIT slow
        ldr     ip, =brevanic_allocationCursor
        ldr     ip, [ip]
        cmp     ip, #0
        beq     \slow
        ldr     r5, [ip, #CURSOR_BUDGET_LEFT]
        cmp     r5, r2                      @ past the budget (the C++ collects first), or
        blt     \slow                      @ a pin mode (it lowers the budget far below 0)
        ldr     r4, [ip, #CURSOR_COLLECT_EVERY]
        cmp     r4, #0
        beq     1f
        ldr     r4, [ip, #CURSOR_COLLECT_COUNTDOWN]
        cmp     r4, #1
        bls     \slow                      @ this creation collects first
        sub     r4, r4, #1                  @ stored once the request is met
1:      ldr     r5, [ip, #CURSOR_LAST_REQUEST]
        cmp     r2, r5
        movlo   r5, ip                      @ smaller than the last: from the list's head
        ldrhs   r5, [ip, #CURSOR_RESUME_LINK]
        ldr     r3, [r5]                    @ the chunk
        ldr     r6, [ip, #CURSOR_SENTINEL]
        cmp     r3, r6
        beq     \slow
        ldr     r6, [r3, #CHUNK_SIZE]       @ its size
        subs    r6, r6, r2
        blo     \slow                      @ too small: the C++ searches on
        ldr     r7, [r3, #CHUNK_NEXT]       @ the next chunk
        addne   r8, r3, r2                  @ the rest, a chunk of its own: class word
        addne   lr, r8, #CHUNK_CLASS        @ = its address + 16, status 0, next, size
        strne   lr, [r8]
        movne   lr, #0
        strne   lr, [r8, #CHUNK_STATUS]
        strne   r7, [r8, #CHUNK_NEXT]
        strne   r6, [r8, #CHUNK_SIZE]
        movne   r7, r8
        str     r7, [r5]
        str     r5, [ip, #CURSOR_RESUME_LINK]
        str     r2, [ip, #CURSOR_LAST_REQUEST]
        ldr     r6, [ip, #CURSOR_BUDGET_LEFT]
        sub     r6, r6, r2
        str     r6, [ip, #CURSOR_BUDGET_LEFT]
        cmp     r4, #0                      @ 0 without the collect torture, else the
        strne   r4, [ip, #CURSOR_COLLECT_COUNTDOWN] @ countdown less one, at least 1
        add     r2, r3, r2                  @ the end
        add     ip, r3, #8
        mov     r4, #0
        mov     r5, #0
        mov     r6, #0
        mov     r7, #0
        str     r4, [r3, #4]
        stmia   ip!, {r4-r7}                @ words 2-7, the rest of the first granule
        stmia   ip!, {r4, r5}
        cmp     ip, r2
        bhs     3f
2:      stmia   ip!, {r4-r7}                @ then a granule per step
        stmia   ip!, {r4-r7}
        cmp     ip, r2
        blo     2b
3:
        .endm

@ Heap.newObject(class) -> object
ENTRY Heap.newObject
        ldr     r2, [r0, #CLASS_FLAGS]
        tst     r2, #(BREVANIC_CLASS_FLAG_INTERFACE | BREVANIC_CLASS_FLAG_ABSTRACT)
        bne     9f
        tst     r2, #(BREVANIC_CLASS_FLAG_THROWABLE | BREVANIC_CLASS_FLAG_NATIVE_RESOURCE)
        bne     9f
        ldr     r2, [r0, #CLASS_INSTANCE_SIZE]
        add     r2, r2, #(GRANULE - 1)
        bic     r2, r2, #(GRANULE - 1)
        push    {r4-r8, lr}
        FIRST_FIT 8f
        ldr     r2, [r0, #CLASS_VTABLE]
        str     r2, [r3]
        mov     r0, r3
        pop     {r4-r8, pc}
8:      pop     {r4-r8, lr}
9:      KERNEL_CALL brevanic_newObject
        .ltorg
END Heap.newObject

@ Heap.newArray(length, array class) -> array
ENTRY Heap.newArray
        cmp     r0, #0x100000
        bhs     9f                          @ negative or long: the C++ checks
        ldr     r2, [r1, #CLASS_VTABLE]
        ldr     r2, [r2, #-4]               @ the size word: the array code
        and     r2, r2, #3                  @ log2 of the element size
        mov     r2, r0, lsl r2
        add     r2, r2, #(ARRAY_ELEMENTS + GRANULE - 1)
        bic     r2, r2, #(GRANULE - 1)
        push    {r4-r8, lr}
        FIRST_FIT 8f
        ldr     r2, [r1, #CLASS_VTABLE]
        str     r2, [r3]
        str     r0, [r3, #ARRAY_LENGTH]
        mov     r0, r3
        pop     {r4-r8, pc}
8:      pop     {r4-r8, lr}
9:      KERNEL_CALL brevanic_newArray
        .ltorg
END Heap.newArray

        KERNEL_ENTRY Heap.newArrayOfArrays, brevanic_newArrayOfArrays

@ The strings a reused StringBuffer reads its lines out as: a new char[n] holding characters
@ 0 .. n - 1 of value, and a String over it. Both allocations take the first-fit chunk
@ inline as newArray and newObject do, and the characters are copied before the String is
@ made, so value is not read after a collection. A String that cannot be made inline is
@ the C++'s (brevanic_stringOverArray, which holds the filled array as a root while it
@ allocates). The copy moves whole words and ends with a lone character, so the new
@ array's tail past n stays zero. Both entries' 1 384 bytes start on a 2 KB boundary, so
@ never straddle a page: qemu chains no branch between pages, and word wrap comes here
@ once a line.
        .equ STRING_VALUE, BREVANIC_STRING_VALUE_OFFSET
        .equ STRING_OFFSET, BREVANIC_STRING_OFFSET_OFFSET
        .equ STRING_COUNT, BREVANIC_STRING_COUNT_OFFSET
        .equ BUFFER_VALUE, BREVANIC_BUFFER_VALUE_OFFSET
        .equ BUFFER_COUNT, BREVANIC_BUFFER_COUNT_OFFSET
        .equ BUFFER_REUSED, BREVANIC_BUFFER_REUSED_OFFSET

@ COPIED_STRING: r3 = the array's chunk (FIRST_FIT's), ip = value, r1 = n, r9 = String's
@ class, r4-r10 and lr pushed. Fills the array and answers the String, or goes to
@ brevanic_stringOverArray when the String's chunk cannot be taken inline.
        .macro COPIED_STRING
        ldr     r2, [ip]                    @ value's VTable: char[]
        str     r2, [r3]
        str     r1, [r3, #ARRAY_LENGTH]
        mov     r10, r3
        add     r4, ip, #ARRAY_ELEMENTS
        add     r5, r3, #ARRAY_ELEMENTS
        subs    r6, r1, #8
        blo     2f
1:      ldmia   r4!, {r2, r3, r7, r8}       @ eight characters a step
        stmia   r5!, {r2, r3, r7, r8}
        subs    r6, r6, #8
        bhs     1b
2:      tst     r6, #4
        ldmiane r4!, {r2, r3}
        stmiane r5!, {r2, r3}
        tst     r6, #2
        ldrne   r2, [r4], #4
        strne   r2, [r5], #4
        tst     r6, #1
        ldrhne  r2, [r4]
        strhne  r2, [r5]
        ldr     r2, [r9, #CLASS_INSTANCE_SIZE]
        add     r2, r2, #(GRANULE - 1)
        bic     r2, r2, #(GRANULE - 1)
        FIRST_FIT 7f
        ldr     r2, [r9, #CLASS_VTABLE]
        str     r2, [r3]
        str     r10, [r3, #STRING_VALUE]
        mov     r2, #ARRAY_ELEMENTS
        str     r2, [r3, #STRING_OFFSET]
        str     r1, [r3, #STRING_COUNT]
        mov     r0, r3
        pop     {r4-r10, pc}
7:      mov     r0, r10                     @ the array, filled
        mov     r2, r9
        pop     {r4-r10, lr}
        KERNEL_CALL brevanic_stringOverArray
        .endm

@ r2 = the bytes of a char[r1], rounded to granules.
        .macro CHAR_ARRAY_BYTES
        mov     r2, r1, lsl #1
        add     r2, r2, #(ARRAY_ELEMENTS + GRANULE - 1)
        bic     r2, r2, #(GRANULE - 1)
        .endm

@ bufferToString(buffer, String class) -> the String of a reused buffer's toString, made
@ here when no thread holds the buffer's lock, the buffer is reused and its count at most
@ the copied length, and the array's chunk can be taken inline; else 0, with the buffer in
@ r1 and nothing changed, and the caller calls toString. Nothing here polls, and nothing
@ but the String's C++ half (after the copy) allocates through the collector, so the copy
@ is what taking and releasing the lock would have seen.
        .balign 2048
ENTRY bufferToString
        ldr     r2, [r0, #LOCK_WORD]
        cmp     r2, #0
        bne     6f
        ldrb    r2, [r0, #BUFFER_REUSED]
        cmp     r2, #0
        beq     6f
        ldr     r3, [r0, #BUFFER_COUNT]
        cmp     r3, #BREVANIC_BUFFER_COPIED_LENGTH
        bhi     6f
        push    {r4-r10, lr}
        mov     r9, r1                      @ the String class
        mov     r1, r3
        CHAR_ARRAY_BYTES
        FIRST_FIT 8f
        ldr     ip, [r0, #BUFFER_VALUE]
        COPIED_STRING
8:      pop     {r4-r10, lr}
6:      mov     r1, r0
        mov     r0, #0
        bx      lr
        .ltorg
END bufferToString

@ copiedString(value, n, String class) -> the same for StringBuffer.copiedString (0 <= n <=
@ value.length; value is not null): what toString calls when bufferToString declined.
@ An array that cannot be made inline is brevanic_copiedString's, which does it all.
ENTRY copiedString
        ldr     r3, [r0, #ARRAY_LENGTH]
        cmp     r1, r3
        bhi     9f                          @ negative or past the array: the C++ throws
        push    {r4-r10, lr}
        mov     r9, r2                      @ the String class
        CHAR_ARRAY_BYTES
        FIRST_FIT 8f
        mov     ip, r0
        COPIED_STRING
8:      mov     r2, r9
        pop     {r4-r10, lr}
9:      KERNEL_CALL brevanic_copiedString
        .ltorg
END copiedString
@ ensureInitialized(class): called, or branched to from an initialiser's guard with lr
@ = the guard's caller; returns to lr once the class is initialised.
        KERNEL_ENTRY ensureInitialized, brevanic_ensureInitialized

@ ---- Type checks ---------------------------------------------------------------------

@ Sets the Z flag when the object (r0, not null) is an instance of the class (r1) by the
@ inline tests: same VTable, java.lang.Object, or the display word at the class's depth
@ (depths 1-4). Interfaces lie at depth 0 too, without a superclass word of 0, and are
@ left to the C++. Uses r2, r3.
        .macro QUICK_INSTANCE_TEST
        ldr     r2, [r0]                    @ the object's VTable
        ldr     r3, [r1, #CLASS_VTABLE]     @ the class's VTable
        cmp     r2, r3
        beq     8f
        ldr     r3, [r1, #CLASS_DEPTH]      @ depth in the low half
        mov     r3, r3, lsl #16
        movs    r3, r3, lsr #16
        beq     7f                          @ depth 0: java.lang.Object or an interface
        cmp     r3, #4
        bhi     9f                          @ deeper: not decided inline (Z clear)
        sub     r2, r2, r3, lsl #2
        ldr     r2, [r2, #-4]               @ display word -(depth + 1)
        cmp     r2, r1
        b       8f
7:      ldr     r3, [r1, #CLASS_SUPERCLASS] @ the superclass: 0 for java.lang.Object alone
        cmp     r3, #0                      @ Z: java.lang.Object; an interface clears it
        b       8f
9:      cmp     r3, #0                      @ clears Z (r3 > 4)
8:
        .endm

@ TypeCheck.isInstance(object, class) -> 0 or 1
ENTRY TypeCheck.isInstance
        cmp     r0, #0
        bxeq    lr
        QUICK_INSTANCE_TEST
        moveq   r0, #1
        bxeq    lr
        KERNEL_CALL brevanic_isInstance
        .ltorg
END TypeCheck.isInstance

@ TypeCheck.checkCast(object, class) -> object; ClassCastException when not an instance
ENTRY TypeCheck.checkCast
        cmp     r0, #0
        bxeq    lr
        QUICK_INSTANCE_TEST
        bxeq    lr
        KERNEL_CALL brevanic_checkCast
        .ltorg
END TypeCheck.checkCast

@ TypeCheck.checkArrayStore(array, index, value): stores the value after the checks
ENTRY TypeCheck.checkArrayStore
        cmp     r0, #0
        beq     trapNullPointer
        cmp     r2, #0
        beq     1f
        ldr     r3, [r0]                    @ the array's VTable
        ldr     r3, [r3]                    @ its class record
        ldr     r3, [r3, #CLASS_SUPERCLASS] @ the element class
        ldr     ip, [r3, #CLASS_DEPTH]
        mov     ip, ip, lsl #16
        movs    ip, ip, lsr #16
        bne     3f
        ldr     ip, [r3, #CLASS_SUPERCLASS] @ depth 0: Object[] takes anything, an
        cmp     ip, #0                      @ interface's array only its implementors
        beq     1f
        b       2f
3:      ldr     r3, [r3, #CLASS_VTABLE]     @ the element class's VTable
        ldr     ip, [r2]
        cmp     r3, ip
        bne     2f
1:      ldr     r3, [r0, #ARRAY_LENGTH]
        cmp     r1, r3
        bhs     2f                          @ negative or too large: the C++ raises
        add     r3, r0, r1, lsl #2
        str     r2, [r3, #ARRAY_ELEMENTS]
        bx      lr
2:      KERNEL_CALL brevanic_checkArrayStore
        .ltorg
END TypeCheck.checkArrayStore

@ lookupInterfaceMethod: receiver in r0, interface ClassRecord in ip; answers in ip the
@ receiver's interface-table group for it. Preserves r0-r11. No group: trap kind 5 at
@ the call site.
ENTRY lookupInterfaceMethod
        push    {r1, r2}
        ldr     r1, [r0]
        ldr     r1, [r1, #4]                @ the first group
1:      cmp     r1, #0
        beq     2f
        ldr     r2, [r1]
        cmp     r2, ip
        ldrne   r1, [r1, #4]
        bne     1b
        mov     ip, r1
        pop     {r1, r2}
        bx      lr
2:      pop     {r1, r2}
        b       trapError
END lookupInterfaceMethod

@ ---- Stack overflow ------------------------------------------------------------------

@ stackOverflow: called from the prologue when the stack limit lies above sp (after the
@ frame was pushed) or, in a method that polls on entry, when a thread switch is due; it
@ grows the stack when it must, then takes the switch. stackOverflowLargeFrame: the same
@ with the wanted sp in r0, answered in r0 (moved with the stack when it grew).
        KERNEL_ENTRY stackOverflow, brevanic_stackOverflow
        KERNEL_ENTRY stackOverflowLargeFrame, brevanic_stackOverflowLargeFrame

@ ---- Reschedule poll -------------------------------------------------------------------

@ pollReschedule: BLNE from the poll when the reschedule flag is set; a scheduler tick,
@ which may run other threads before it returns. Preserves every register but lr and the
@ flags.
        KERNEL_ENTRY pollReschedule, brevanic_pollReschedule, KIND_ANCHOR_PRESERVING

@ ---- Calls ---------------------------------------------------------------------------

@ callPointer(code, argument): runs the code with the argument in r0 and r1.
ENTRY callPointer
        mov     ip, r0
        mov     r0, r1
        bx      ip
END callPointer

@ saveNativeCallRegisters: natives are reached through the trampoline, which saves the
@ registers itself; the call compiled code places before a direct native does nothing.
ENTRY saveNativeCallRegisters
        bx      lr
END saveNativeCallRegisters

        .section .note.GNU-stack, "", %progbits
