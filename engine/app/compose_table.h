#pragma once
// The input method reads the locale's table of compose sequences (half a megabyte of text,
// 10-15 ms of parsing on one core) as the video system starts, before the window can open. The
// game takes no typed text, so the table would never be used: the video system starts with an
// empty one instead.
#include <functional>

namespace hauler {

/// The file the compose table is read from while `start` runs.
inline constexpr const char* kEmptyComposeTable = "/dev/null";

/// Runs `start` with the compose table pointed at an empty file, then puts the setting back as
/// the player had it (their value, or none), so the programs the game starts later (the
/// browser for a link) keep the player's compose keys. Call it while no other thread of the
/// game runs: the environment is not safe to change beside a thread reading it.
void withoutComposeTable(const std::function<void()>& start);

}  // namespace hauler
