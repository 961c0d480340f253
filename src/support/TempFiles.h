// The private temporary files and folders are part of the file module.
#pragma once

#include "posix/FileIo.h"
