/*
 * Writes events to a file and passes them on to a collector. logEvent() builds a line that waits
 * in memory or goes to append(), which writes it and queues it in unsent_. beginFrame() drives the
 * sending: flush() posts a batch, and posted() removes what was taken and moves the marker on
 * disk. The first collector of a run also gets what earlier runs left unsent.
 */
#include "sdk/analytics/analytics_standin.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

// Two 32-bit numbers as eight hex digits each make 16 characters; the 17th byte is the terminator.
std::string newSessionId() {
  std::random_device rd;
  char id[17];
  std::snprintf(id, sizeof id, "%08x%08x", rd(), rd());
  return id;
}

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // strftime() stops at whole seconds, so the milliseconds are added by hand, padded to three
  // digits: 7 becomes ".007Z".
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
  return text;
}

}  // namespace

int levelOfEvent(std::string_view name) {
  const auto cut = name.rfind('_');
  if (cut == std::string_view::npos || cut + 1 >= name.size()) return -1;
  int level = -1;
  const char* first = name.data() + cut + 1;
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, level);
  // The digits must reach the end of the name: "Level_12b" and a number too large for int both
  // give -1. "Level_-3" does parse to -3, which lineFor() writes as null like any negative level.
  return ec == std::errc() && end == last ? level : -1;
}

AnalyticsStandIn::AnalyticsStandIn(Engine& engine, std::filesystem::path eventsFile, std::uintmax_t rotateBytes)
    : engine_(engine),
      answers_(engine.time()),
      file_(std::move(eventsFile)),
      rotateBytes_(rotateBytes),
      session_(newSessionId()),
      markerFile_(file_.string() + ".sent") {}

void AnalyticsStandIn::setCollector(std::unique_ptr<EventCollector> collector) {
  collector_ = std::move(collector);
  // A post in flight went with the old collector: its events are sent again.
  posting_ = false;
  if (collector_ && !resumed_) resumeUnsent();
}

std::vector<std::filesystem::path> AnalyticsStandIn::files() const { return {file_.string() + ".1", file_}; }

void AnalyticsStandIn::resumeUnsent() {
  resumed_ = true;
  const auto marker = readSentMarker(markerFile_);
  if (!marker) {
    // The first collector of this data folder: it gets the events from now on, not the
    // history, and from now on nothing written is missed across launches.
    const auto last = eventsAfter(files(), SentMarker{}, 1);
    // The marker goes to the newest logged event. If there is none, seq -1 matches no event, so
    // the next launch counts everything in the files as unsent.
    const SentMarker from = last.empty() ? SentMarker{session_, -1} : SentMarker{last[0].session, last[0].seq};
    if (!writeSentMarker(markerFile_, from)) logWarning("analytics: cannot write ", markerFile_.string());
    return;
  }
  // seq starts again at 0 in each session, so queued events also get an order number that rises
  // across sessions.
  for (auto& e : eventsAfter(files(), *marker, kMaxUnsent))
    unsent_.push_back({nextOrder_++, {std::move(e.session), e.seq}, std::move(e.line)});
  if (!unsent_.empty()) logInfo("analytics: ", unsent_.size(), " events of earlier runs wait for the collector");
}

void AnalyticsStandIn::beginFrame() {
  answers_.deliverDue();
  // Polled before flush(), because an answer arriving here clears posting_ and lets the next batch
  // leave in the same frame.
  if (collector_) collector_->poll();
  if (collector_ && !unsent_.empty() && engine_.time().unscaledTimeExact() >= nextPost_) flush();
}

void AnalyticsStandIn::flush() {
  if (!collector_ || posting_ || unsent_.empty()) return;
  const std::size_t count = std::min(unsent_.size(), kBatchSize);
  std::string body;
  for (std::size_t i = 0; i < count; ++i) body += unsent_[i].line;
  posting_ = true;
  // Counted from the sending, not from the answer, so a refused batch is also held back until the
  // interval has passed.
  nextPost_ = engine_.time().unscaledTimeExact() + kPostInterval;
  // The last order number is remembered rather than the count, because keepForCollector() may drop
  // events from the front meanwhile. If 0 to 49 are sent and 0 to 9 are dropped before the answer,
  // posted(49) removes 10 to 49 and leaves 50 waiting.
  collector_->post(std::move(body), [this, last = unsent_[count - 1].order](bool accepted) { posted(last, accepted); });
}

void AnalyticsStandIn::posted(long lastSent, bool accepted) {
  posting_ = false;
  if (!accepted) {
    logWarning("analytics: the collector did not take the last batch; it is sent again later");
    return;
  }
  // Stays empty when the whole batch was dropped from the queue before the answer came; the marker
  // is then left alone.
  std::optional<SentMarker> taken;
  while (!unsent_.empty() && unsent_.front().order <= lastSent) {
    taken = std::move(unsent_.front().id);
    unsent_.pop_front();
  }
  if (taken && !writeSentMarker(markerFile_, *taken)) logWarning("analytics: cannot write ", markerFile_.string());
}

void AnalyticsStandIn::keepForCollector(Event event) {
  // Without a collector the event is just in the file, where resumeUnsent() can find it when the
  // first collector is set.
  if (!collector_) return;
  if (unsent_.size() >= kMaxUnsent) {
    unsent_.pop_front();
    logWarning("analytics: more than ", kMaxUnsent, " events wait for the collector; the oldest is only in the file");
  }
  unsent_.push_back({nextOrder_++, {session_, event.seq}, std::move(event.line)});
}

void AnalyticsStandIn::checkDependencies(std::function<void(DependencyStatus)> then) {
  answers_.post(kCheckLatency, [then = std::move(then)] {
    if (then) then(DependencyStatus::Available);
  });
}

void AnalyticsStandIn::setCollectionEnabled(bool on) {
  collection_ = on ? Collection::On : Collection::Off;
  if (on)
    for (auto& event : waiting_) append(std::move(event));
  // Emptied either way: the events were just written, or collection is off and they are dropped.
  waiting_.clear();
}

void AnalyticsStandIn::logEvent(std::string_view name) {
  if (collection_ == Collection::Off) return;
  if (collection_ == Collection::Undecided && waiting_.size() >= kMaxWaiting) return;
  // Numbered after the checks above, so a dropped event leaves no gap in seq.
  const long seq = nextSeq_++;
  Event event{seq, lineFor(name, seq)};
  if (collection_ == Collection::On)
    append(std::move(event));
  else
    waiting_.push_back(std::move(event));
}

std::string AnalyticsStandIn::lineFor(std::string_view name, long seq) const {
  nlohmann::json j;
  j["name"] = name;
  const int level = levelOfEvent(name);
  j["level"] = level >= 0 ? nlohmann::json(level) : nlohmann::json(nullptr);
  j["time"] = utcNow();
  j["session"] = session_;
  j["seq"] = seq;
  // dump() without indentation escapes line breaks inside strings, which keeps one event on one
  // line. It throws on text that is not valid UTF-8, so names must be valid.
  return j.dump() + "\n";
}

void AnalyticsStandIn::append(Event event) {
  const std::string& line = event.line;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const auto size = std::filesystem::file_size(file_, ec);
  // Checked before writing: with a limit of 1000, a file of 950 bytes and a line of 60, the file
  // is moved aside first. A missing file sets ec and skips this; after a failed rename the old
  // file keeps growing.
  if (!ec && size + line.size() > rotateBytes_) {
    std::filesystem::rename(file_, file_.string() + ".1", ec);
    if (ec) logWarning("analytics: cannot rotate ", file_.string(), ": ", ec.message());
  }
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << line;
  if (!out) logWarning("analytics: cannot write ", file_.string());
  // Must come last, because `line` refers into the event that is moved away here.
  keepForCollector(std::move(event));
}

}  // namespace hauler
