// The debug output: where console lines, fatal errors and assertion failures go.
//
// One function writes one piece of text, in one piece, and adds nothing to it (the texts carry
// their own line ends). The process sink hands the text as UTF-8 to the platform's debug
// output (standard error, or the file BREVANIC_DEBUG_LOG names); tests may install another.
#pragma once

#include <string_view>

namespace brevanic::system {

using DebugSink = void (*)(std::u16string_view text);

// Writes the text to the current sink.
void writeDebugOutput(std::u16string_view text);

// Installs a sink (nullptr restores the process sink); returns the previous one.
DebugSink setDebugSink(DebugSink sink);

}  // namespace brevanic::system
