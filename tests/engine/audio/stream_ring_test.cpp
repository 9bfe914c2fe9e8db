// A streamed track plays through a ring that a reader fills ahead of the audio callback.
// Here the "callback" runs once a game frame at 60 frames a second (735 output frames at
// 44.1 kHz) and the reader is called by hand between frames, or not at all to starve it.
#include "engine/audio/stream_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/stream_reader.h"
#include "engine/audio/voice.h"

namespace hauler::test {
namespace {

constexpr std::size_t kFramesPerGameFrame = 44100 / 60;

// A track whose every sample tells where it came from; it counts its reads.
std::int16_t level(std::uint64_t frame, int channel) {
  // Values run from 1 to 20000 and then repeat, so a track sample is never 0 and cannot be
  // mistaken for silence. They fit 16 bits, and the negated value on other channels shows up a
  // channel mix-up.
  const auto v = static_cast<std::int16_t>(1 + frame % 20000);
  return channel == 0 ? v : static_cast<std::int16_t>(-v);
}

// Computes samples from the frame number asked for and keeps no read position, so reads may come
// in any order. The optional `alive` counter lets a test see when the track is destroyed.
class FakeTrack : public FrameSource {
 public:
  FakeTrack(std::uint64_t frames, int channels, std::atomic<int>* alive = nullptr)
      : frames_(frames), channels_(channels), alive_(alive) {
    if (alive_) ++*alive_;
  }
  ~FakeTrack() override {
    if (alive_) --*alive_;
  }
  std::size_t read(std::uint64_t first, std::span<std::int16_t> out) override {
    ++reads;
    // Limiting `first` to the length keeps the unsigned subtraction from wrapping when a read
    // starts past the end. With 3000 frames, a read at 2900 with room for 1024 returns 100, and
    // one at 5000 returns 0.
    const std::size_t n = std::min<std::uint64_t>(out.size() / channels_, frames_ - std::min(first, frames_));
    for (std::size_t f = 0; f < n; ++f)
      for (int c = 0; c < channels_; ++c) out[f * channels_ + c] = level(first + f, c);
    return n;
  }
  // Atomic because StreamReader calls read() from its own thread.
  std::atomic<int> reads = 0;

 private:
  std::uint64_t frames_;
  int channels_;
  std::atomic<int>* alive_;
};

std::vector<std::int16_t> trackSamples(std::uint64_t frames, int channels) {
  std::vector<std::int16_t> out(frames * channels);
  FakeTrack(frames, channels).read(0, out);
  return out;
}

struct Track {
  std::uint64_t frames;
  int channels;
  bool loop;
};

// The pitch is used directly as the rate, which treats the track as recorded at the device's rate.
// The caller still has to give the voice either samples or a stream.
void setUp(Voice& v, const Track& t, int deviceChannels, float pitch) {
  v.frames = t.frames;
  v.channels = deviceChannels;
  v.sourceChannels = t.channels;
  v.loop = t.loop;
  v.rate = pitch;
}

std::shared_ptr<StreamRing> ringOf(const Track& t, std::size_t capacity, FakeTrack** source = nullptr) {
  auto track = std::make_unique<FakeTrack>(t.frames, t.channels);
  // Taken before the track moves into the ring, which then owns it; the pointer is good only as
  // long as the ring lives.
  if (source) *source = track.get();
  return std::make_shared<StreamRing>(std::move(track), t.frames, t.channels, t.loop, capacity);
}

// One game frame's worth of the callback.
std::vector<std::int16_t> callback(Voice& v) {
  // Starts at 7 instead of 0, so that samples fill() leaves unwritten do not pass for silence.
  std::vector<std::int16_t> out(kFramesPerGameFrame * static_cast<std::size_t>(v.channels), 7);
  // The length is in bytes, as in an SDL audio callback: 735 mono frames are 1470.
  v.fill(out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)));
  return out;
}

TEST(StreamRingTest, AStreamedVoicePlaysWhatTheSameTrackInMemoryPlays) {
  struct Case {
    const char* label;
    Track track;
    int deviceChannels;
    float pitch;
    std::size_t capacity;
  };
  // Rings far smaller than their tracks wrap many times; the short tracks loop inside one ring.
  const Case cases[] = {
      {"mono, long, wraps the ring", {100000, 1, false}, 1, 1, 4096},
      {"stereo looping past its end", {1000, 2, true}, 2, 1, 4096},
      {"mono on a stereo device, loop shorter than a game frame", {500, 1, true}, 2, 1, 1024},
      {"slowed: frames blend across the loop point", {1000, 1, true}, 1, 0.37f, 512},
      {"raised: skips frames", {100000, 2, false}, 2, 2.5f, 8192},
      {"one-shot ends in silence", {3000, 1, false}, 1, 1, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto held = trackSamples(c.track.frames, c.track.channels);
    Voice inMemory, streamed;
    setUp(inMemory, c.track, c.deviceChannels, c.pitch);
    setUp(streamed, c.track, c.deviceChannels, c.pitch);
    // The voice only points at these samples, so `held` has to outlive its callbacks.
    inMemory.samples = held.data();
    FakeTrack* source = nullptr;
    streamed.stream = ringOf(c.track, c.capacity, &source);
    // 120 callbacks ask for 88200 output frames. The 3000-frame one-shot ends in the fifth; the
    // raised track uses 2.5 frames for each one put out and ends after 40000; the long mono track
    // is still playing.
    for (int gameFrame = 0; gameFrame < 120; ++gameFrame) {
      // Topping up before each callback keeps the ring from running dry: the raised case takes
      // about 1838 track frames a callback from a ring of 8192.
      streamed.stream->refill();
      const int readsBefore = source->reads;
      ASSERT_EQ(callback(streamed), callback(inMemory)) << "game frame " << gameFrame;
      EXPECT_EQ(source->reads, readsBefore) << "the callback read the file";
    }
    EXPECT_EQ(streamed.stream->underrunFrames(), 0u);
    EXPECT_EQ(streamed.finished.load(), inMemory.finished.load());
  }
}

TEST(StreamRingTest, TheReaderFillsTheFreePartAndStopsAtAOneShotTracksEnd) {
  const Track oneShot{10000, 2, false};
  auto ring = ringOf(oneShot, 4096);
  EXPECT_EQ(ring->capacity(), 4096u);
  EXPECT_EQ(ring->refill(1000), 1000u);
  EXPECT_EQ(ring->refill(), 3096u);
  EXPECT_EQ(ring->refill(), 0u) << "a full ring reads nothing";
  // Moves the play position to track frame 3000 and asks for two frames from there. Frames before
  // it are given up, leaving 4096 - 3000 = 1096, and sample() then counts from the new position.
  ASSERT_TRUE(ring->reach(3000, 2));
  EXPECT_EQ(ring->sample(0, 1), level(3000, 1));
  EXPECT_EQ(ring->buffered(), 1096u);
  EXPECT_EQ(ring->refill(), 3000u) << "the played part is free again";
  ASSERT_TRUE(ring->reach(7000, 1));
  // 4096 + 3000 = 7096 frames have been read so far, so 2904 of the 10000 remain, though the ring
  // has room for 4000.
  EXPECT_EQ(ring->refill(), 2904u) << "up to the track's end only";
  EXPECT_EQ(ring->refill(), 0u);
  ASSERT_TRUE(ring->reach(9999, 1));
  EXPECT_EQ(ring->sample(0, 0), level(9999, 0));
  EXPECT_FALSE(ring->reach(9999, 2)) << "nothing after the last frame";
}

TEST(StreamRingTest, ALoopingRingGoesOnWithTheFirstFrameAfterTheLast) {
  auto ring = ringOf({300, 1, true}, 1024);
  // 1024 frames hold three whole passes of the 300-frame track and 124 frames of a fourth.
  EXPECT_EQ(ring->refill(), 1024u) << "the loop repeats in the ring";
  ASSERT_TRUE(ring->reach(299, 2));
  EXPECT_EQ(ring->sample(0, 0), level(299, 0));
  EXPECT_EQ(ring->sample(1, 0), level(0, 0));
  // Frame 5 lies behind the current 299, so it means the next pass: 300 + 5 = 305 frames have been
  // played in all.
  ASSERT_TRUE(ring->reach(5, 1)) << "reaching past the loop point";
  EXPECT_EQ(ring->buffered(), 1024u - 305u);
}

TEST(StreamRingTest, ARingThatRunsDryPlaysSilenceAndGoesOnWhereItStopped) {
  const Track track{100000, 1, false};
  Voice v;
  setUp(v, track, 1, 1);
  v.stream = ringOf(track, 2048);
  v.stream->refill();
  std::vector<std::int16_t> heard;
  for (int gameFrame = 0; gameFrame < 6; ++gameFrame) {
    // The reader is held up for the first three game frames: 2205 frames asked of 2048.
    if (gameFrame >= 3) v.stream->refill();
    const auto out = callback(v);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  // 2205 - 2048 = 157 frames. The third callback starts at 1470, gets the last 578 buffered frames
  // and fills the rest with silence.
  constexpr std::size_t kDry = 3 * kFramesPerGameFrame - 2048;
  EXPECT_EQ(v.stream->underrunFrames(), kDry);
  ASSERT_EQ(heard.size(), 6 * kFramesPerGameFrame);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const bool dry = i >= 2048 && i < 2048 + kDry;
    // The gap delays the track without skipping any of it: output frame 2205 carries track frame
    // 2048.
    const std::int16_t expected = dry ? 0 : level(i < 2048 ? i : i - kDry, 0);
    ASSERT_EQ(heard[i], expected) << "output frame " << i;
  }
}

TEST(StreamRingTest, TheReaderThreadKeepsRingsFullAndLetsGoOfFinishedOnes) {
  // Declared before the ring and the reader, so it is destroyed after them and the track's
  // destructor still has a counter to lower.
  std::atomic<int> alive = 0;
  auto ring = std::make_shared<StreamRing>(std::make_unique<FakeTrack>(100000, 1, &alive), 100000, 1, false, 2048);
  StreamReader reader;
  reader.add(ring);
  // Waits for the other thread, with a deadline far beyond any machine's pace.
  auto eventually = [](auto done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Checks once more after the loop, so a condition met right at the deadline still counts.
    return done();
  };
  EXPECT_TRUE(eventually([&] { return ring->buffered() == 2048; }));
  // Gives up 1500 frames and leaves 548; the reader has to notice the room without being called.
  ASSERT_TRUE(ring->reach(1500, 1));
  EXPECT_TRUE(eventually([&] { return ring->buffered() == 2048; })) << "topped up after playing";
  // Drops the test's own reference. The track can go only if the reader releases its share too,
  // which `alive` reaching 0 shows.
  ring.reset();
  EXPECT_TRUE(eventually([&] { return alive == 0; })) << "the track's file is closed once its voice lets go";
}

}  // namespace
}  // namespace hauler::test
