#pragma once
// What each reader's fuzz target shares. A target feeds one input to one reader; the reader
// may refuse it with its own error, and anything else (a crash, a sanitizer report, another
// exception) is a finding. Built two ways: with libFuzzer (HAULER_FUZZ) to search, and with
// replay_main.cpp to run the saved corpus as a test.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace hauler::fuzz {

/// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A finding: reports the unexpected exception and stops the run so the input is kept.
[[noreturn]] void unexpected(const std::exception& e);

/// A scratch data folder for this process: the shipped prefabs, trucks, levels and audio
/// are linked in, and `fuzz/` is free for the input under test.
const std::filesystem::path& scratchData();

/// Writes the input to scratchData()/fuzz/<name> and returns the path relative to the folder.
std::string writeInput(std::string_view text, const char* name);

}  // namespace hauler::fuzz
