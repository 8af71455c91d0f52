// The limits of linking a suite's classes, declared once: the build writes the class side's
// com.vorx.suite.LinkLimits from the `k...` lines below.
#pragma once

#include <cstdint>

namespace brevanic::compiler::link {

// Linking recurses through superclasses, interfaces and element classes: at most this many
// classes are linked inside one another, and a longer chain fails the class ("class hierarchy
// too deep") instead of exhausting the native stack. The installer refuses a MIDlet class
// more than this many classes below MIDlet, which the chain of its superclasses would pass.
inline constexpr std::int32_t kMaxLinkNesting = 256;

}  // namespace brevanic::compiler::link
