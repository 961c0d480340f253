// Random bytes from the kernel, for secrets such as a new database password.
#pragma once

#include <cstddef>

namespace velmora {

// Fills `buffer` with `size` random bytes; false when the kernel gives none.
bool FillRandomBytes(void* buffer, std::size_t size);

} // namespace velmora
