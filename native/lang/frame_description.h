// Names of the methods whose compiled code holds a code address, for stack traces.
#pragma once

#include <optional>
#include <string>

#include "layout/memory_words.h"

namespace brevanic::lang {

// "Class.method" for the first image method whose code (per its MethodRecord) holds the
// address, "Class." when that method's name is not in the method-name table; nothing when
// no method record covers the address (methods of classes without member records); code
// outside the image is named by the code describer.
std::optional<std::u16string> describeCodeAddress(kernel::Address address);

// What names code outside the image (the methods of a running suite), or null.
using CodeDescriber = std::optional<std::u16string> (*)(kernel::Address address);
void setCodeDescriber(CodeDescriber describer);

}  // namespace brevanic::lang
