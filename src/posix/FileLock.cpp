/*
 * Opens the file read-only, puts a non-blocking exclusive flock() on that descriptor and keeps it
 * in m_fd, where -1 means no hold. Moving an object hands the descriptor on, so one object at a
 * time closes it. Closing is what ends the hold; no explicit unlock is made.
 */
#include "FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace velmora {

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileLock::Result FileLock::Acquire(const std::string& path, std::string* error) {
    Release();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error)
            *error = "Cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        // Saved before close(), which may overwrite errno; the value decides between InUse and
        // Failed.
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK)
            return Result::InUse;
        if (error)
            *error = "Cannot lock " + path + ": " + std::strerror(reason);
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Held;
}

void FileLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd); // the hold goes with the last descriptor of this open file
        m_fd = -1;
    }
}

} // namespace velmora
