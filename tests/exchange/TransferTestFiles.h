// The hand-made transfer files of tests/testdata/transfer and small file helpers, shared by
// the transfer-file tests and the velmora-transfer tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace velmora::test {

// The path of a file in tests/testdata/transfer.
inline std::string TestFile(const std::string& name) {
    return std::string(VELMORA_TEST_DATA) + "/transfer/" + name;
}

// Every byte of a file; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace velmora::test
