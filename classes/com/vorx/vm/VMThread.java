package com.vorx.vm;

/**
 * The kernel's record of one class-level thread (and of the native thread). The kernel
 * allocates and fills it; this class gives the record its size and reference map, so the
 * fields follow the kernel's layout word for word. Addresses into a stack are ints, never
 * references.
 */
final class VMThread {
    private int stackTop;
    private int startStackPointer;
    private int savedContext;
    private int secondStartStackPointer;
    private int stackBase;
    private byte[] stackArray;
    private Object nativeCallContext;
    private Thread threadObject;
    private Object target;
    private LockRecord joinLock;
    private int basePriority;
    private int effectivePriority;
    private int initialPriority;
    private int id;
    private int state;
    private int suiteCodeSince;
    private long wakeTime;
    private long runTime;
    private int sliceTicks;
    private byte inReadyList;
    private byte inTimedList;
    private byte interrupted;
    private byte interruptibleWait;
    private byte inherited;
    private byte generation;
    private byte serving;
    private byte codeLevel;
    private int tableIndex;
    private VMThread parent;
    private VMThread timedNext;
    private VMThread timedPrevious;
    private VMThread readyNext;
    private VMThread readyPrevious;
    private VMThread waitSetNext;
    private VMThread entryQueueNext;
    private LockRecord entryQueueLock;
    private LockRecord waitSetLock;
    private LockRecord heldLocks;
    private Object task;
    private int savedNativeFrame;
    private Object event;
    private String name;

    private VMThread() {
    }
}
