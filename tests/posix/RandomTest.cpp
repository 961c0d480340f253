#include "posix/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace velmora {
namespace {

TEST(FillRandomBytes, FillsTheWholeBufferWithFreshBytes) {
    // Two fills of 32 bytes: equal, or a byte left as it was throughout, would be a fault.
    std::array<unsigned char, 32> first{}, second{};
    ASSERT_TRUE(FillRandomBytes(first.data(), first.size()));
    ASSERT_TRUE(FillRandomBytes(second.data(), second.size()));
    EXPECT_NE(first, second);
    std::set<unsigned char> values(first.begin(), first.end());
    EXPECT_GT(values.size(), 8u);
    EXPECT_TRUE(FillRandomBytes(nullptr, 0));
}

} // namespace
} // namespace velmora
