/*
 * Checks that a blob comes back byte for byte, whether it fits the static buffer or not, and that
 * a new blob replaces the old one until it is forgotten.
 */
#include "ams/command_state_keeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace brevanic::ams {
namespace {

TEST(CommandStateKeeper, StaticBufferUpTo4096BytesHeapBlockBeyond) {
  CommandStateKeeper keeper;
  // The sizes sit on the edges; an empty blob still counts as held.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kCommandStateBufferBytes,
                                 kCommandStateBufferBytes + 1}) {
    std::vector<std::uint8_t> blob(size);
    for (std::size_t i = 0; i < size; ++i) blob[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(keeper.keep(blob)) << size;
    EXPECT_EQ(keeper.inStaticBuffer(), size <= kCommandStateBufferBytes) << size;
    ASSERT_TRUE(keeper.holds());
    EXPECT_EQ(std::vector<std::uint8_t>(keeper.bytes().begin(), keeper.bytes().end()), blob);
  }
}

TEST(CommandStateKeeper, KeepsOneBlobAndForgetsIt) {
  CommandStateKeeper keeper;
  EXPECT_FALSE(keeper.holds());
  // 5000 bytes exceed the static buffer, so the second blob replaces one kept outside it.
  const std::vector<std::uint8_t> first(5000, 1), second{2, 3};
  ASSERT_TRUE(keeper.keep(first));
  ASSERT_TRUE(keeper.keep(second));
  EXPECT_EQ(keeper.bytes().size(), 2u);
  keeper.forget();
  EXPECT_FALSE(keeper.holds());
}

}  // namespace
}  // namespace brevanic::ams
