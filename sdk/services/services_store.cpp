/*
 * Keeps consent, achievement progress and best scores in memory and mirrors them to one JSON file.
 * The constructor loads the file once, reads are then served from memory, and each setter rewrites
 * the whole file.
 */
#include "sdk/services/services_store.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "sdk/common/file_util.h"

namespace hauler {

ServicesStore::ServicesStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void ServicesStore::load() {
  std::ifstream in(file_);
  // No file yet means a first run: no consent, no progress, no scores.
  if (!in) return;
  try {
    const auto j = nlohmann::json::parse(in);
    consented_ = j.value("consented", false);
    // Held here: iterating over the temporaries that value() returns would read freed memory.
    const auto achievements = j.value("achievements", nlohmann::json::object());
    const auto scores = j.value("scores", nlohmann::json::object());
    for (const auto& [id, v] : achievements.items()) progress_[id] = v.get<double>();
    for (const auto& [id, v] : scores.items()) scores_[id] = v.get<long>();
  } catch (const nlohmann::json::exception& e) {
    // A bad entry can turn up after others were already taken over, so everything is reset and no
    // half-loaded state remains.
    consented_ = false;
    progress_.clear();
    scores_.clear();
    // Closed first because some systems refuse to rename an open file.
    in.close();
    moveAside(file_, std::string("game services store: ") + e.what());
  }
}

void ServicesStore::save() const {
  nlohmann::json j;
  j["consented"] = consented_;
  j["achievements"] = progress_;
  j["scores"] = scores_;
  writeFileAtomically(file_, j.dump(2) + "\n");
}

void ServicesStore::setConsented(bool on) {
  consented_ = on;
  save();
}

double ServicesStore::progress(const std::string& achievementId) const {
  auto it = progress_.find(achievementId);
  return it == progress_.end() ? 0.0 : it->second;
}

void ServicesStore::reportProgress(const std::string& achievementId, double percent) {
  double& p = progress_[achievementId];
  // Progress never falls and stays within 0 to 100: after 40, a report of 25 keeps 40 and one of
  // 130 gives 100.
  p = std::clamp(std::max(p, percent), 0.0, 100.0);
  save();
}

long ServicesStore::bestScore(const std::string& boardId) const {
  auto it = scores_.find(boardId);
  return it == scores_.end() ? -1 : it->second;
}

void ServicesStore::reportScore(const std::string& boardId, long score) {
  auto it = scores_.find(boardId);
  // Only a higher score replaces the stored one; a board's first score is taken whatever its
  // value.
  if (it == scores_.end() || score > it->second) scores_[boardId] = score;
  save();
}

}  // namespace hauler
