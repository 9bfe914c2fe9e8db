#pragma once
// When the game's process began, for the start-up report. The program loader's work (mapping
// and linking a hundred shared libraries, about 30 ms here) happens before any of the game's
// code runs; it is all processor time, so the process's processor time at the first moment the
// game can read a clock stands for it.
#include <chrono>

namespace hauler {

/// The steady clock's reading, estimated, at the moment the process began.
std::chrono::steady_clock::time_point processStart();

}  // namespace hauler
