// What the fuzz targets share: a check that stops the run (so that libFuzzer keeps the input)
// and the splitting of one input into several fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace velmora::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every zero byte into exactly `count` fields (missing ones empty, the last
// one taking the rest, zero bytes included).
inline std::vector<std::string_view> Fields(std::string_view input, std::size_t count) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        const std::size_t zero = input.find('\0');
        if (zero == std::string_view::npos)
            break;
        fields.push_back(input.substr(0, zero));
        input.remove_prefix(zero + 1);
    }
    fields.push_back(input);
    fields.resize(count);
    return fields;
}

} // namespace velmora::fuzz
