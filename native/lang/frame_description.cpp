#include "lang/frame_description.h"

#include "kernel/classes/class_records.h"
#include "kernel/classes/code_owner.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/strings/modified_utf8.h"
#include "kernel/strings/native_strings.h"

namespace brevanic::lang {

namespace {
CodeDescriber codeDescriber = nullptr;
}

void setCodeDescriber(CodeDescriber describer) { codeDescriber = describer; }

std::optional<std::u16string> describeCodeAddress(kernel::Address address) {
  const auto& image = *kernel::at<kernel::ImageHeader>(kernel::kernel().imageHeader);
  const kernel::CodeOwner owner = kernel::codeOwner(image, address);
  if (owner.classRecord == 0) return codeDescriber != nullptr ? codeDescriber(address) : std::nullopt;
  const kernel::Address name = kernel::classRecordAt(owner.classRecord).name;
  std::u16string description = name != 0 ? kernel::stringCharacters(name) : u"";
  description += u'.';
  description += kernel::decodeModifiedUtf8(
      kernel::imageName(image.methodNameTable, owner.methodName), false, false);
  return description;
}

}  // namespace brevanic::lang
