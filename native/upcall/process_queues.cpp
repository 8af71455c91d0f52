/*
 * Holds the process-wide wake-up event and queue list and gives native services plain functions
 * over them. A post walks its signature to turn C variable arguments into UpcallArgument values
 * and hands them to the queue, which encodes them. Those values only point at the caller's arrays,
 * which need to live just until the call returns.
 */
#include "upcall/process_queues.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace brevanic::upcall {

platform::Event& vmWakeupEvent() {
  // Allocated on first use and never deleted, so threads still posting while the process exits
  // find it alive.
  static platform::Event* const event = new platform::Event(platform::Event::Reset::automatic);
  return *event;
}

UpcallQueueList& processUpcallQueues() {
  static UpcallQueueList* const list = new UpcallQueueList(vmWakeupEvent());
  return *list;
}

UpcallQueue* OPL_upcall_createQueue(int32_t capacity, int32_t priority) {
  return processUpcallQueues().createQueue(capacity, priority);
}

void OPL_upcall_destroyQueue(UpcallQueue* queue) { processUpcallQueues().destroyQueue(queue); }

int OPL_upcall_post(UpcallQueue* queue, int32_t sender, int32_t eventId, int32_t subCode,
                    const char* signature, ...) {
  std::vector<UpcallArgument> arguments;
  bool valid = true;
  va_list list;
  va_start(list, signature);
  for (const char* letter = signature; *letter != '\0'; ++letter) {
    switch (*letter) {
      case 'i':
        arguments.push_back(UpcallArgument::integer(va_arg(list, int32_t)));
        break;
      case 'I': {
        // Pointer and count are taken in separate statements because the order in which function
        // arguments are evaluated is unspecified.
        const int32_t* values = va_arg(list, const int32_t*);
        const int count = va_arg(list, int);
        valid = valid && count >= 0;
        // A count of -1 becomes 0 here rather than a huge size_t; valid already bars the post.
        arguments.push_back(
            UpcallArgument::integers({values, static_cast<size_t>(std::max(count, 0))}));
        break;
      }
      case 's': {
        const char16_t* units = va_arg(list, const char16_t*);
        const int count = va_arg(list, int);
        valid = valid && count >= 0;
        arguments.push_back(
            UpcallArgument::units({units, static_cast<size_t>(std::max(count, 0))}));
        break;
      }
      case 'a':
        arguments.push_back(UpcallArgument::bytes(va_arg(list, const char*)));
        break;
    }
  }
  va_end(list);
  return valid && queue->post(sender, eventId, subCode, arguments) ? 1 : 0;
}

int OPL_upcall_pending() { return processUpcallQueues().pending() ? 1 : 0; }

}  // namespace brevanic::upcall
