// Names of the methods whose compiled code holds a code address, for stack traces.
#pragma once

#include <optional>
#include <string>

#include "layout/memory_words.h"

namespace brevanic::lang {

// "Class.method" for the image method whose code holds the address (found by its member
// record or the image's code-name table), "Class." when that method's name is not in the
// method-name table; code outside the image is named by the code describer, nothing when
// it knows none.
std::optional<std::u16string> describeCodeAddress(kernel::Address address);

// What names code outside the image (the methods of a running suite), or null.
using CodeDescriber = std::optional<std::u16string> (*)(kernel::Address address);
void setCodeDescriber(CodeDescriber describer);

}  // namespace brevanic::lang
