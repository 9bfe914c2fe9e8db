#pragma once
// Texts a scene is known to show, rendered on a thread of its own ahead of the scene's first
// frame so that frame finds their pictures in the UI's text cache instead of setting them in
// FreeType itself. Which texts: those the same scene's first frame used at the last launch,
// kept in a small list in the data folder (a first launch has none and warms nothing).
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ui/text_cache.h"

namespace hauler {

/// The list of texts, one a line. Lines that do not read as a text are skipped; a missing or
/// unreadable file is an empty list.
std::vector<TextRasterKey> readTextList(const std::filesystem::path& file);
/// Writes the list (at most kMaxTextListEntries texts); false when the file cannot be written.
bool writeTextList(const std::filesystem::path& file, const std::vector<TextRasterKey>& keys);
inline constexpr std::size_t kMaxTextListEntries = TextCache::kMaxRecorded;

class TextWarmUp {
 public:
  /// Starts rendering `keys` at once, with fonts of its own.
  explicit TextWarmUp(std::vector<TextRasterKey> keys);
  /// Stops after the text being rendered.
  ~TextWarmUp();
  TextWarmUp(const TextWarmUp&) = delete;
  TextWarmUp& operator=(const TextWarmUp&) = delete;

  /// Moves the pictures rendered so far into `cache` (those it already holds are dropped).
  void handOver(TextCache& cache);
  /// True once every text was rendered and handed over.
  bool finished();

 private:
  void run(const std::stop_token& stop, const std::vector<TextRasterKey>& keys);

  std::mutex mutex_;
  std::vector<std::pair<TextRasterKey, TextPictures>> ready_;
  bool done_ = false;
  std::jthread worker_;  // last: it stops and joins before the members it uses go
};

}  // namespace hauler
