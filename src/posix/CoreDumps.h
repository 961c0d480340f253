// Keeps the database key and the employees' data out of crash files and out of reach of the
// user's other processes.
#pragma once

namespace velmora {

// Turns core dumps off for this process and the programs it starts (RLIMIT_CORE 0, also as
// the hard limit) and makes the process non-dumpable, which also refuses ptrace and
// /proc/PID/mem to the user's other processes. Called first thing in main() of every program
// that opens a database. False when either call failed (the other is still made).
bool DisableCoreDumps();

} // namespace velmora
