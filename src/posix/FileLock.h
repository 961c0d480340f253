// An exclusive hold on a file that lasts as long as this object, whatever else the process
// does with the file. The database's own locks are POSIX record locks, which the kernel drops
// as soon as the process closes any descriptor of the file (a file dialog that looks into the
// file to tell its type is enough); this lock is taken on a descriptor of its own with
// flock(), which belongs to that open file and is only given back when it is closed.
#pragma once

#include <string>

namespace velmora {

class FileLock {
public:
    enum class Result { Held, InUse, Failed };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Takes the hold on the existing file `path` without waiting: InUse when another holder
    // (another program, or another hold in this one) has it; Failed (with `error`) when the
    // file cannot be opened. Releases an earlier hold of this object first.
    Result Acquire(const std::string& path, std::string* error);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace velmora
