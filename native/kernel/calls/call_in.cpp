/*
 * Packs the code address and argument words into a zeroed block, which brevanic_callJava completes
 * before it is returned by value.
 */
#include "kernel/calls/call_in.h"

namespace brevanic::kernel {

JavaCall callJava(ExecutionContext& context, Address code,
                  std::initializer_list<std::uint32_t> args) {
  JavaCall call{};
  call.code = code;
  unsigned i = 0;
  for (std::uint32_t word : args) call.args[i++] = word;
  brevanic_callJava(&context, &call);
  return call;
}

}  // namespace brevanic::kernel
