// Consistency check of the whole heap, for tests and the collector's torture mode.
#pragma once

#include <string>

#include "kernel/heap/gc_roots.h"
#include "kernel/heap/heap.h"

namespace brevanic::kernel {

// Walks every segment object by object and follows the free list and the native-resource
// list. Checks that objects and free chunks tile each segment exactly, that every object's
// class word names a VTable whose class record points back at it, that pinned objects lie
// in pin areas, that no mark bit is left set, that every reference an object holds (fields
// of its reference map, elements of an array of references, the lock word, the class
// record) and, when `roots` is given, every exact root names an object start or lies
// outside the heap, that the free list holds every free chunk once, in segment order and
// ascending address order within a segment, ending at the sentinel, and that the byte
// counts agree. Answers "" when all holds, else a description of the first fault found.
std::string verifyHeap(const Heap& heap, const RootSet* roots = nullptr);

}  // namespace brevanic::kernel
