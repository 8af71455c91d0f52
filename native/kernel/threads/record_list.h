// Doubly linked lists threaded through heap records by address: each record holds its
// neighbours' addresses and a flag that says whether it is on the list; the list is its
// head word. The scheduler's ready and timed lists and the pending-event list are such lists.
#pragma once

#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// The words of Record that thread one list through it.
template <typename Record>
struct RecordLinks {
  std::uint32_t Record::*next;
  std::uint32_t Record::*previous;
  std::uint8_t Record::*onList;
};

// Puts `record`, which is on no such list, between `previous` and `next` (0 at either end).
template <typename Record>
void linkRecord(Address& head, Address record, Address previous, Address next,
                RecordLinks<Record> links) {
  Record& r = *at<Record>(record);
  r.*links.previous = previous;
  r.*links.next = next;
  if (previous != 0) {
    at<Record>(previous)->*links.next = record;
  } else {
    head = record;
  }
  if (next != 0) at<Record>(next)->*links.previous = record;
  r.*links.onList = 1;
}

// Takes `record` off the list; nothing when it is not on it.
template <typename Record>
void unlinkRecord(Address& head, Address record, RecordLinks<Record> links) {
  Record& r = *at<Record>(record);
  if (r.*links.onList == 0) return;
  if (r.*links.previous != 0) {
    at<Record>(r.*links.previous)->*links.next = r.*links.next;
  } else {
    head = r.*links.next;
  }
  if (r.*links.next != 0) at<Record>(r.*links.next)->*links.previous = r.*links.previous;
  r.*links.next = r.*links.previous = 0;
  r.*links.onList = 0;
}

}  // namespace brevanic::kernel
