#include "window/thread_queue.h"

namespace brevanic::window::detail {

bool paintDamage() { return false; }

void wakePainters() {}

}  // namespace brevanic::window::detail
