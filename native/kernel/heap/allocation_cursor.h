// The heap's first-fit state that the allocation entries of compiled code (arm/entries.S)
// share with the C++ allocator: where the free list starts, where the next search may
// resume, the size of the last request, the pin mode, the allocation budget (which also
// gives the bytes allocated), the torture countdown. The entries take the first chunk of a
// search inline when it fits, exactly as Heap::allocate would; every other case goes to the
// C++. The offsets below are the only place the layout is written down for the assembly.
#pragma once

#define BREVANIC_CURSOR_FREE_LIST 0
#define BREVANIC_CURSOR_LAST_REQUEST 4
#define BREVANIC_CURSOR_BUDGET_LEFT 12
#define BREVANIC_CURSOR_SENTINEL 16
#define BREVANIC_CURSOR_COLLECT_EVERY 20
#define BREVANIC_CURSOR_COLLECT_COUNTDOWN 24
#define BREVANIC_CURSOR_BUDGET_END 28
#define BREVANIC_CURSOR_RESUME_LINK 32

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

struct AllocationCursor {
  Address freeList = 0;                  // first free chunk; the sentinel ends the list
  std::uint32_t lastRequest = 0x7fffffff;  // rounded size of the last request
  std::int32_t pinMode = 0;              // Heap::kPinModeNormal, kPinModeNext, kPinModeRegion
  // Bytes that may still be allocated before the next collection; below 0 once a request
  // went past the budget. The entries hand a request larger than this to the C++. While a
  // pin mode is set, this and budgetEnd are both lower by Heap::kPinnedBudget, so the
  // entries send every request to the C++ without reading the pin mode.
  std::int32_t budgetLeft = 0;
  Address sentinel = 0;                  // the chunk that ends the free list
  std::uint32_t collectEvery = 0;        // torture: collect before every n-th creation
  std::uint32_t collectCountdown = 0;    // creations until the next such collection
  // The bytes allocated when the budget is spent: bytes in objects = budgetEnd - budgetLeft.
  std::uint32_t budgetEnd = 0;
  // The link at which a search for a request at least as large as the last may start:
  // every chunk before it was too small for that one (&freeList, or a chunk's next word).
  std::uint32_t* resumeLink = &freeList;
};
static_assert(offsetof(AllocationCursor, freeList) == BREVANIC_CURSOR_FREE_LIST);
static_assert(offsetof(AllocationCursor, lastRequest) == BREVANIC_CURSOR_LAST_REQUEST);
static_assert(offsetof(AllocationCursor, budgetLeft) == BREVANIC_CURSOR_BUDGET_LEFT);
static_assert(offsetof(AllocationCursor, sentinel) == BREVANIC_CURSOR_SENTINEL);
static_assert(offsetof(AllocationCursor, collectEvery) == BREVANIC_CURSOR_COLLECT_EVERY);
static_assert(offsetof(AllocationCursor, collectCountdown) == BREVANIC_CURSOR_COLLECT_COUNTDOWN);
static_assert(offsetof(AllocationCursor, budgetEnd) == BREVANIC_CURSOR_BUDGET_END);
static_assert(offsetof(AllocationCursor, resumeLink) == BREVANIC_CURSOR_RESUME_LINK);

// The cursor of the heap compiled code allocates from: the heap initialised last (the
// kernel's), until it is destroyed; null sends every allocation entry to the C++.
extern "C" AllocationCursor* brevanic_allocationCursor;

}  // namespace brevanic::kernel
#endif
