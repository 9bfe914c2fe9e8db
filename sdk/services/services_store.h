#pragma once
// What the game services remember on the device, in a file of their own in the data folder
// (not in the game's settings): whether the player agreed to sign in, achievement progress
// and best scores.
#include <filesystem>
#include <map>
#include <string>

namespace hauler {

class ServicesStore {
 public:
  /// Reads the file; a missing file is an empty store. A broken one is moved aside under a
  /// new name, with an error naming both, so nothing in it is lost.
  explicit ServicesStore(std::filesystem::path file);

  bool consented() const { return consented_; }
  void setConsented(bool on);
  double progress(const std::string& achievementId) const;
  /// Keeps the highest progress reported.
  void reportProgress(const std::string& achievementId, double percent);
  /// Best score on a board, or -1 when none was reported.
  long bestScore(const std::string& boardId) const;
  void reportScore(const std::string& boardId, long score);

 private:
  void load();
  void save() const;

  std::filesystem::path file_;
  bool consented_ = false;
  std::map<std::string, double> progress_;
  std::map<std::string, long> scores_;
};

}  // namespace hauler
