// Text from outside (a path, an argument) as the start's messages on standard error show
// it: on one line, and unable to steer the terminal. Valid UTF-8 stays as it is, except the
// characters that would not show as themselves (the rule of the manager's CommandOutput:
// C0 and C1 controls, DEL, U+061C, the direction marks, embeddings, overrides and isolates,
// the line and paragraph separators, U+FEFF), which become \n, \r, \t or \uXXXX; a byte
// that is not part of valid UTF-8 becomes \xNN.
#pragma once

#include <string>
#include <string_view>

namespace brevanic::startup {

std::string shownText(std::string_view text);

}  // namespace brevanic::startup
