// Memory for a secret (the database key): pages of its own that are left out of core dumps
// (MADV_DONTDUMP) and, where the system allows it, out of swap (mlock), and that are wiped
// before they go back to the system.
#pragma once

#include <cstddef>

namespace velmora {

class SecretBuffer {
public:
    SecretBuffer() = default;
    // At least `bytes` bytes, zeroed; empty (size 0) when no memory can be had.
    explicit SecretBuffer(std::size_t bytes);
    ~SecretBuffer();
    SecretBuffer(SecretBuffer&& other) noexcept;
    SecretBuffer& operator=(SecretBuffer&& other) noexcept;
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // Whether the kernel agreed to leave the pages out of core dumps.
    bool ExcludedFromDumps() const { return m_excluded; }

    // Zeroes every byte; the pages stay.
    void Wipe();

private:
    void Release() noexcept;

    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_excluded = false;
    bool m_locked = false;
};

} // namespace velmora
