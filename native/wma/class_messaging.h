// What a class side leaves in the messaging layer when it ends: its listened ports and the
// wait of its receiver thread, whose wait block went with its heap. ARM tree (the natives).
#pragma once

namespace brevanic::wma {

// VM thread, after a class side ended.
void endClassSide();

}  // namespace brevanic::wma
