/*
 * Maps whole anonymous pages for a secret, so that dump exclusion and locking, which work by page,
 * touch no other data. A buffer that cannot be mapped stays empty, while a refused madvise() or
 * mlock() is only remembered in a flag. Moves pass pages and flags on and empty the source, so the
 * pages are released once.
 */
#include "SecretMemory.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace velmora {

SecretBuffer::SecretBuffer(std::size_t bytes) {
    if (bytes == 0)
        return;
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t pageSize = page > 0 ? static_cast<std::size_t>(page) : 4096;
    // Rounds up to whole pages: with 4096-byte pages, 32 gives 4096 and 4097 gives 8192, so size()
    // may exceed the request.
    const std::size_t size = (bytes + pageSize - 1) / pageSize * pageSize;
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    m_data = static_cast<unsigned char*>(memory);
    m_size = size;
    m_excluded = ::madvise(memory, size, MADV_DONTDUMP) == 0;
    // Best effort: an unprivileged user's lock limit may be used up.
    m_locked = ::mlock(memory, size) == 0;
}

SecretBuffer::~SecretBuffer() {
    Release();
}

SecretBuffer::SecretBuffer(SecretBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_excluded(std::exchange(other.m_excluded, false)),
      m_locked(std::exchange(other.m_locked, false)) {}

SecretBuffer& SecretBuffer::operator=(SecretBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_excluded = std::exchange(other.m_excluded, false);
        m_locked = std::exchange(other.m_locked, false);
    }
    return *this;
}

void SecretBuffer::Wipe() {
    if (m_data)
        ::explicit_bzero(m_data, m_size);
}

// Wiping comes first, while the pages are still mapped; a plain memset() here could be optimised
// away.
void SecretBuffer::Release() noexcept {
    if (!m_data)
        return;
    ::explicit_bzero(m_data, m_size);
    if (m_locked)
        ::munlock(m_data, m_size);
    ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace velmora
