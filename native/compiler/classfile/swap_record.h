#pragma once
// The swap record of a parsed class: the bulky part of its class file, which a suite compile
// moves out of memory while no pass works on the class, as bytes. All values little-endian:
//   u16 n, n tag bytes, n u32 values: the constant pool;
//   for each method in declaration order: u16 length of its bytecode (0: none, and nothing
//   more follows for the method), the bytecode; u16 count and that many u32 words of its
//   exception table (two a handler: start | end << 16, handler | catch type << 16); u16
//   count and that many u16 values of its stack map (a frame: offset, locals count, a tag
//   and a data value per local, stack count, a tag and a data value per stack item).
// What leaves memory: the pool's values and member references (rebuilt from the values on
// the way back), each method's bytecode, exception table and stack map. The pool's tags and
// texts and the methods' own fields stay: names, and other classes' string constants, are
// read through them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/core/class_data_pool.h"

namespace brevanic::compiler::classfile {

// The record of the class; none when a count does not fit its 16 bits (the class then
// stays in memory).
std::optional<std::vector<std::uint8_t>> writeSwapRecord(const ClassFile& cf);

// Gives the swapped data back to the pool (the ClassFile's pieces) and leaves its spans
// empty.
void dropSwappedData(ClassFile& cf, ClassDataPool& pool);

// Reads a record written for this class back into it, the pieces from the pool owned by the
// ClassFile; false (nothing changed) when the record does not fit the class. May throw
// std::bad_alloc (the pool's budget).
bool readSwapRecord(ClassFile& cf, std::span<const std::uint8_t> record, ClassDataPool& pool);

}  // namespace brevanic::compiler::classfile
