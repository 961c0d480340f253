// Memory for the database key: pages the kernel leaves out of core dumps, zeroed when wiped.
#include "posix/SecretMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace velmora {
namespace {

// The VmFlags line of /proc/self/smaps for the mapping that starts at `address`.
std::string FlagsOfMapping(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(address));
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind(start, 0) == 0)
            inMapping = true;
        else if (inMapping && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

TEST(SecretBuffer, ItsPagesAreLeftOutOfCoreDumpsAndWipedOnRequest) {
    SecretBuffer buffer(64);
    ASSERT_GE(buffer.size(), 64u);
    EXPECT_TRUE(buffer.ExcludedFromDumps());
    EXPECT_NE(FlagsOfMapping(buffer.data()).find(" dd"), std::string::npos)
        << FlagsOfMapping(buffer.data());

    std::memset(buffer.data(), 'k', 64);
    buffer.Wipe();
    for (std::size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ(buffer.data()[i], 0) << i;

    // Moving hands the pages over; the moved-from buffer holds none.
    const unsigned char* pages = buffer.data();
    SecretBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.data(), pages);
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(SecretBuffer(0).size(), 0u);
}

} // namespace
} // namespace velmora
