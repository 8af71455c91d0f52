#pragma once
// The fuzzer's input: one method of t.Sample (signature, flags, limits, bytecode, handlers
// and stack-map frames) in a compact byte form that mutations keep mostly well-formed.
//
//   u1 signature (index into a fixed list)  u1 flags (1 static, 2 constructor)
//   u2 max stack  u2 max locals  u2 code length  code
//   u1 handlers, each u2 start, end, handler, catch type
//   u1 frames, each u2 offset, u1 locals + items, u1 stack + items
//   item: u1 tag, and u2 data for Object (7) and Uninitialized (8)
#include <cstdint>
#include <span>
#include <vector>

#include "test_world.h"

namespace brevanic::compiler::verify::testing {

std::vector<std::uint8_t> encodeMethod(const MethodSpec& method);
// Missing bytes read as 0.
MethodSpec decodeMethod(std::span<const std::uint8_t> input);

}  // namespace brevanic::compiler::verify::testing
