// Copies of object graphs, for handing an object (a Throwable) from one thread to another.
#pragma once

#include "layout/memory_words.h"

namespace brevanic::kernel {

// A copy of the graph reachable from `object`. Null, image objects and instances of the
// start-up class stay as they are; a string gets a new character array holding just its
// characters (and is interned nowhere); arrays of references are copied element by
// element, other arrays byte for byte; other objects field by field, each reference field
// (by the VTable's reference map) copied in turn. An object reached twice is copied once,
// so shared parts and cycles keep their shape. Copies start unlocked, with no identity
// hash. Raises the preallocated OutOfMemoryError when memory runs out.
Address deepCopy(Address object);

}  // namespace brevanic::kernel
