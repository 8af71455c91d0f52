#pragma once
// Modified UTF-8 as class files and name tables hold it: one-, two- and three-byte forms.
#include <string>
#include <string_view>

namespace brevanic::compiler::classfile {

// Decodes into UTF-16 code units; false when the bytes are not well formed.
bool decodeModifiedUtf8(std::string_view bytes, std::u16string* out);

}  // namespace brevanic::compiler::classfile
