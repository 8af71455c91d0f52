// The debug output: where console lines, fatal errors and assertion failures go.
//
// One function writes one piece of text, in one piece, and adds nothing to it (the texts carry
// their own line ends). The process sink writes the text as UTF-8 to standard error; tests and
// the platform layer may install another sink.
#pragma once

#include <string_view>

namespace brevanic::system {

using DebugSink = void (*)(std::u16string_view text);

// Writes the text to the current sink.
void writeDebugOutput(std::u16string_view text);

// Installs a sink (nullptr restores the standard-error sink); returns the previous one.
DebugSink setDebugSink(DebugSink sink);

}  // namespace brevanic::system
