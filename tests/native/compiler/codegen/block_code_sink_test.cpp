// Rooms, rollback and linking of the block sink.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"
#include "compiler/codegen/data_areas.h"

namespace brevanic::codegen {
namespace {

// Checks the address arithmetic the other tests lean on. Code addresses count from 0x40000000 in
// blocks of 0x2000 bytes, so block 3 with offset 0x10 gives 0x40006010.
TEST(CodeAddresses, VirtualCodeAddressesAndDataReferencesDecompose) {
  EXPECT_EQ(codeAddress(3, 0x10), 0x40006010u);
  EXPECT_EQ(blockOf(0x40006010), 3u);
  EXPECT_EQ(offsetInBlock(0x40006010), 0x10u);
  // A data reference carries its kind in the bits above a 4 MB offset: 0x55400000 starts the byte
  // area and 0x55C00000 the class state area. 0x553FFFFC is therefore the last word of the area
  // that starts at 0x55000000.
  EXPECT_EQ(dataReference(DataKind::Byte, 8), 0x55400008u);
  EXPECT_EQ(dataReference(DataKind::ClassState, 0), 0x55C00000u);
  EXPECT_EQ(dataKindOf(0x55C00004), DataKind::ClassState);
  EXPECT_EQ(dataOffsetOf(0x553FFFFC), 0x3FFFFCu);
  EXPECT_TRUE(isDataReference(0x55000000));
  // The boundaries matter here: 0x56000000 is the first address past the data references, and
  // 0x3FFFFFFC the last word below the code addresses.
  EXPECT_FALSE(isDataReference(0x56000000));
  EXPECT_FALSE(isVirtualCodeAddress(0x3FFFFFFC));
}

// The first argument of reserve is the wanted size, the second the minimum that will do. A room
// never crosses a block, so a request can end up smaller than wanted or move on to a fresh block.
TEST(BlockCodeSink, RoomsFillBlocksAndAFullBlockRequestStartsANewOne) {
  BlockCodeSink sink;
  EXPECT_EQ(sink.reserve(100, 100), codeAddress(0, 0));
  EXPECT_EQ(sink.limit(), codeAddress(0, 100));
  // The commit ends at 98, but the next room starts at 100, because room starts are rounded up to
  // a word.
  sink.commit(codeAddress(0, 98));
  EXPECT_EQ(sink.reserve(20000, 128), codeAddress(0, 100)) << "rest of the block holds the minimum";
  EXPECT_EQ(sink.limit(), codeAddress(1, 0));
  sink.commit(codeAddress(0, 200));
  // Block 0 has 7992 bytes left after offset 200, less than the minimum of 8192, so the room opens
  // in block 1.
  EXPECT_EQ(sink.reserve(8192, 8192), codeAddress(1, 0));
  sink.commit(codeAddress(1, 8192));
  EXPECT_EQ(sink.reserve(4, 4), codeAddress(2, 0));
  // No block can hold a minimum of 9000 bytes, so the request throws instead of trying yet another
  // block.
  EXPECT_THROW(sink.reserve(9000, 9000), CompilerOutOfMemoryError);
}

// The second constructor argument caps the number of blocks: two blocks of 8 KB give the 16 KB
// named in the message.
TEST(BlockCodeSink, CodeSpaceEndsAtItsBlockLimit) {
  BlockCodeSink sink({}, 2);
  sink.reserve(8192, 8192);
  sink.commit(codeAddress(0, 8192));
  sink.reserve(8192, 8192);
  sink.commit(codeAddress(1, 8192));
  try {
    sink.reserve(4, 4);
    // Without this line a reserve that returned normally would let the test pass unnoticed.
    ADD_FAILURE() << "a third block was handed out";
  } catch (const CompilerOutOfMemoryError& e) {
    EXPECT_STREQ(e.what(), "compiled code larger than 16 KB") << "the message names the limit";
  }
}

// A reserve with no commit before it drops the open room. The relocation and the call site
// recorded in that room must go too, or link would later patch words that belong to other code.
TEST(BlockCodeSink, AnAbandonedReservationLeavesNoFixupsBehind) {
  BlockCodeSink sink;
  uint32_t first = sink.reserve(64, 64);
  sink.writeCodeAddress(first, Target::runtime(RuntimeEntry::MonitorEnter));
  sink.commit(first + 8);
  uint32_t abandoned = sink.reserve(64, 64);
  sink.writeBranch(abandoned, branchCode(Cond::AL, true), Target::runtime(RuntimeEntry::MonitorExit));
  uint32_t mask = 1;
  sink.addCallSite(abandoned + 4, &mask, 1);
  // The same address comes back because the dropped room never advanced the committed end.
  EXPECT_EQ(sink.reserve(64, 64), abandoned);
  EXPECT_EQ(sink.relocations().size(), 1u);
  EXPECT_TRUE(sink.relocations().contains(first));
  EXPECT_TRUE(sink.callSites().empty());
}

TEST(BlockCodeSink, ARewindTakesBackCommittedRoomsAcrossBlocks) {
  // A method kept before, then one given up after it had filled the rest of its block and
  // gone on in the next: everything from its start goes, and the next room starts there.
  BlockCodeSink sink;
  uint32_t mask = 1;
  const uint32_t kept = sink.reserve(64, 64);
  sink.writeCodeAddress(kept, Target::runtime(RuntimeEntry::MonitorEnter));
  sink.addCallSite(kept + 8, &mask, 1);
  sink.commit(kept + 16);
  // The kept method ends at offset 16, so this room runs to 8016 and leaves 176 bytes in block 0.
  // The request for 200 bytes below then has to open block 1.
  const uint32_t start = sink.reserve(8000, 8000);
  sink.writeWord(start + 4, 0xE1A00000);
  sink.writeBranch(start + 8, branchCode(Cond::AL, true), Target::runtime(RuntimeEntry::MonitorExit));
  sink.addCallSite(start + 12, &mask, 1);
  sink.commit(start + 8000);
  const uint32_t next = sink.reserve(200, 200);
  EXPECT_EQ(next, codeAddress(1, 0));
  sink.writeCodeAddress(next, Target::runtime(RuntimeEntry::MonitorExit));
  // At this point one room is committed and the one in block 1 is still open; the rewind has to
  // undo both.
  sink.rewind(start);
  EXPECT_EQ(sink.relocations().size(), 1u);
  EXPECT_TRUE(sink.relocations().contains(kept));
  ASSERT_EQ(sink.callSites().size(), 1u);
  EXPECT_EQ(sink.callSites()[0].returnAddress, kept + 8);
  EXPECT_EQ(sink.usedBytes(0), 16u);
  EXPECT_EQ(sink.usedBytes(1), 0u);
  // Rewound words read as zero again, in the committed room and in the open one, so later code
  // does not start on top of old contents.
  EXPECT_EQ(sink.readWord(start + 4), 0u);
  EXPECT_EQ(sink.readWord(next), 0u);
  EXPECT_EQ(sink.reserve(64, 64), start);
}

TEST(BlockCodeSink, LinkSettlesCodeSymbolsDataAndBranches) {
  const uint32_t kBase = 0x00800000;
  // Stands in for the running system: runtime entries sit at 0x00010000 and data areas at
  // 0x02000000, and for other targets it has no answer.
  BlockCodeSink sink([](const Target& t) -> std::optional<uint32_t> {
    if (t.kind == TargetKind::RuntimeEntry) return 0x00010000;
    if (t.kind == TargetKind::DataAddress) return 0x02000000 + dataOffsetOf(t.id) + uint32_t(t.offset);
    return std::nullopt;
  });
  // The room takes the whole of block 0, so the reserve further down must land in block 1 and the
  // symbol placed there is reached across blocks.
  uint32_t at = sink.reserve(8192, 8192);
  uint32_t method = sink.newSymbol();
  uint32_t other = sink.newSymbol();
  sink.writeCodeAddress(at, Target::symbol(method, 1));
  sink.writeDataAddress(at + 4, Target::data(dataReference(DataKind::Reference, 0x40)));
  // 0x1234 lies outside the data reference range, so link stores the number as it is.
  sink.writeDataAddress(at + 8, Target::data(0x1234));
  sink.writeBranch(at + 12, branchCode(Cond::AL, true), Target::runtime(RuntimeEntry::Reschedule));
  sink.writeBranch(at + 16, branchCode(Cond::NE, false), Target::symbol(method));
  sink.writeReference(at + 20, Target::symbol(other));
  sink.commit(at + 24);
  // Symbols get their values after the words that use them are written; link is the step that
  // needs them. One value is a virtual code address, which link moves to the real base, the other
  // an address taken unchanged.
  sink.setSymbolValue(method, codeAddress(1, 0x20));
  sink.setSymbolValue(other, 0x00C00000);
  sink.reserve(0x40, 0x40);
  sink.commit(codeAddress(1, 0x40));

  std::vector<uint8_t> memory(2 * kBlockSize);
  sink.link(memory.data(), kBase);
  uint32_t words[6];
  std::memcpy(words, memory.data(), sizeof words);
  // The symbol sits at offset 0x20 of block 1 and the target adds 1, hence 0x21 past the second
  // block.
  EXPECT_EQ(words[0], kBase + kBlockSize + 0x21);
  EXPECT_EQ(words[1], 0x02000040u);
  EXPECT_EQ(words[2], 0x1234u);
  // Branches are relative, so the word is decoded from the address it will run at, not from its
  // place in the buffer.
  EXPECT_EQ(branchTarget(kBase + 12, words[3]), 0x00010000u);
  EXPECT_EQ(branchTarget(kBase + 16, words[4]), kBase + kBlockSize + 0x20);
  EXPECT_EQ(words[4] >> 28, uint32_t(Cond::NE));
  EXPECT_EQ(words[5], 0x00C00000u);
}

// An allocation needs the current room committed first. It is exact and word aligned: code ending
// at 10 puts the table at 12, and its 20 bytes are followed directly by the next allocation.
TEST(BlockCodeSink, AllocationsAreExactCommittedRoomsAfterTheCode) {
  BlockCodeSink sink;
  uint32_t code = sink.reserve(100, 100);
  EXPECT_THROW(sink.allocate(16), CodeGenerationError) << "a room is open";
  sink.commit(code + 10);
  uint32_t table = sink.allocate(20);
  EXPECT_EQ(table, code + 12);
  EXPECT_EQ(sink.allocate(8), table + 20);
  // A size over one block yields 0 rather than an exception, so callers must test the result. The
  // failed request uses up nothing, as the next one still gets block 1.
  EXPECT_EQ(sink.allocate(kBlockSize + 4), 0u);
  EXPECT_EQ(sink.allocate(kBlockSize), codeAddress(1, 0));
}

TEST(BlockCodeSink, DataOfEachSizeIsStoredLittleEndian) {
  BlockCodeSink sink;
  uint32_t at = sink.allocate(8);
  sink.writeData(at, 0x11223344, 4);
  sink.writeData(at + 4, 0xAABB, 2);
  sink.writeData(at + 6, 0xCC, 1);
  // Just the low byte of 0x1DD is stored. The four bytes BB AA CC DD then read back as 0xDDCCAABB.
  sink.writeData(at + 7, 0x1DD, 1);
  EXPECT_EQ(sink.readWord(at), 0x11223344u);
  EXPECT_EQ(sink.readWord(at + 4), 0xDDCCAABBu);
  EXPECT_DEATH(sink.writeData(at, 0, 3), "writeData, size not supported: 3");
}

// References take 4 bytes apiece and byte requests are rounded up to a word: 5 becomes 8 and 1
// becomes 4, which makes the byte area 12 long.
TEST(DataAreas, AreasGrowFromTheirOwnDataReferencesUpToFourMegabytes) {
  DataAreas areas;
  EXPECT_EQ(areas.allocateReferences(3), 0x55000000u);
  EXPECT_EQ(areas.allocateReferences(1), 0x5500000Cu);
  EXPECT_EQ(areas.allocateBytes(5), 0x55400000u);
  EXPECT_EQ(areas.allocateBytes(1), 0x55400008u);
  EXPECT_EQ(areas.byteAreaSize(), 12u);
  EXPECT_EQ(areas.setClassStateAreaSize(40), 0x55C00000u);
  // This request fills the byte area exactly to its limit, so one more byte is refused.
  EXPECT_EQ(areas.allocateBytes(kDataAreaLimit - 12), 0x5540000Cu);
  EXPECT_THROW(areas.allocateBytes(1), CompilerOutOfMemoryError);
  EXPECT_THROW(areas.allocateReferences(0x100000), CompilerOutOfMemoryError);
  EXPECT_EQ(areas.referenceAreaSize(), 16u) << "a refused request leaves the area as it was";
}

// The symbol is created but never given a value, and link throws rather than leave a meaningless
// word in the code.
TEST(BlockCodeSink, UnresolvedTargetsRefuseToLink) {
  BlockCodeSink sink;
  uint32_t at = sink.reserve(8, 8);
  sink.writeReference(at, Target::symbol(sink.newSymbol()));
  sink.commit(at + 4);
  std::vector<uint8_t> memory(kBlockSize);
  EXPECT_THROW(sink.link(memory.data(), 0x00800000), CodeGenerationError);
}

}  // namespace
}  // namespace brevanic::codegen
