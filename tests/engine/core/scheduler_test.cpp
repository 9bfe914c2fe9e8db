/*
 * Checks the two ways a component can put work off: named delayed calls through invoke, and
 * coroutines that wait with co_await. Nothing due runs until a frame is processed, so each test
 * schedules work, steps the engine and looks at what has run. Small local components hold the
 * routines and write their progress through pointers to variables of the test. Both kinds of work
 * belong to a component, and the tests also pin down when hiding or destroying its object ends
 * them.
 */
#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;

using SchedulerTest = EngineFixture;

// An empty component, needed because delayed calls are scheduled on one.
struct Host : Component {};

TEST_F(SchedulerTest, DelayedCallOfZeroRunsAtTheNextProcessingNotAtOnce) {
  auto& h = engine->createObject("h").addComponent<Host>();
  int calls = 0;
  h.invoke("now", 0, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  engine->frame(0.001);
  EXPECT_EQ(calls, 1);
  // Scheduled from inside a delayed call: waits for the next frame's pass.
  h.invoke("outer", 0, [&] { h.invoke("inner", 0, [&] { calls += 10; }); });
  // This frame runs "outer", which merely queues "inner", so calls stays at 1. The frame after it
  // adds 10 and makes 11.
  engine->frame(0.001);
  EXPECT_EQ(calls, 1);
  engine->frame(0.001);
  EXPECT_EQ(calls, 11);
}

TEST_F(SchedulerTest, DelayedCallsRunInDueOrderAndCanBeCancelledByName) {
  auto& h = engine->createObject("h").addComponent<Host>();
  std::vector<std::string> order;
  h.invoke("b", 0.5f, [&] { order.push_back("b"); });
  h.invoke("a", 0.2f, [&] { order.push_back("a"); });
  h.invoke("c", 0.3f, [&] { order.push_back("c"); });
  // "c" would have fallen due between "a" and "b", so its absence from the result shows that the
  // cancel worked.
  h.cancelInvoke("c");
  EXPECT_TRUE(h.isInvoking("a"));
  EXPECT_FALSE(h.isInvoking("c"));
  seconds(1);
  EXPECT_THAT(order, ElementsAre("a", "b"));
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesDelayedCallsAndScaledWaitsButNotRealtimeWaits) {
  struct Waiter : Component {
    std::vector<std::string>* out;
    Routine scaled() {
      co_await WaitForSeconds{1};
      out->push_back("scaled");
    }
    Routine realtime() {
      co_await WaitForSecondsRealtime{1};
      out->push_back("realtime");
    }
  };
  std::vector<std::string> out;
  auto& w = engine->createObject("w").addComponent<Waiter>();
  w.out = &out;
  w.startRoutine(w.scaled());
  w.startRoutine(w.realtime());
  w.invoke("call", 1, [&] { out.push_back("call"); });
  // With the scale at 0 game time stands still for the three seconds below, while the realtime
  // wait of one second runs out.
  engine->time().setTimeScale(0);
  seconds(3);
  EXPECT_THAT(out, ElementsAre("realtime"));
  EXPECT_FLOAT_EQ(engine->time().time(), 0);
  engine->time().setTimeScale(1);
  seconds(1.1);
  // Both remaining waits needed one second of game time. The delayed call comes first although the
  // routine was started before it.
  EXPECT_THAT(out, ElementsAre("realtime", "call", "scaled"));
}

TEST_F(SchedulerTest, RoutineRunsAtOnceToItsFirstWaitAndResumesFrameByFrame) {
  struct Stepper : Component {
    std::vector<int>* out;
    Routine run() {
      out->push_back(0);
      co_await NextFrame{};
      out->push_back(1);
      // A wait of zero seconds still gives up the current frame, so 2 is pushed one frame after 1.
      co_await WaitForSeconds{0};
      out->push_back(2);
    }
  };
  std::vector<int> out;
  auto& s = engine->createObject("s").addComponent<Stepper>();
  // Must be set before startRoutine, because run() writes through the pointer before its first
  // wait.
  s.out = &out;
  s.startRoutine(s.run());
  EXPECT_THAT(out, ElementsAre(0));
  engine->frame(0.01);
  EXPECT_THAT(out, ElementsAre(0, 1));
  engine->frame(0.01);
  EXPECT_THAT(out, ElementsAre(0, 1, 2));
  EXPECT_EQ(engine->scheduler().runningRoutines(), 0u);
}

TEST_F(SchedulerTest, RoutinesStopWhenTheirObjectIsHiddenAndCallsEndWithTheirComponent) {
  struct Ticker : Component {
    int ticks = 0;
    Routine run() {
      for (;;) {
        co_await NextFrame{};
        ++ticks;
      }
    }
  };
  GameObject& o = engine->createObject("o");
  auto& t = o.addComponent<Ticker>();
  t.startRoutine(t.run());
  frames(3);
  EXPECT_EQ(t.ticks, 3);
  // Hiding the object ends the routine instead of pausing it: afterwards the scheduler counts no
  // running routines.
  o.setActive(false);
  frames(3);
  EXPECT_EQ(t.ticks, 3);
  EXPECT_EQ(engine->scheduler().runningRoutines(), 0u);

  int calls = 0;
  t.invoke("later", 0.1f, [&] { ++calls; });  // delayed calls carry on while hidden...
  seconds(0.2);
  EXPECT_EQ(calls, 1);
  t.invoke("later", 0.1f, [&] { ++calls; });
  engine->destroy(o);  // ...but end with their component
  seconds(0.2);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, WaitUntilResumesWhenTheConditionHolds) {
  struct Poller : Component {
    bool* ready;
    bool done = false;
    Routine run() {
      // The condition is tested again as frames pass. It fails for five frames, and one frame
      // after the flag changes is enough to resume.
      co_await WaitUntil{[this] { return *ready; }};
      done = true;
    }
  };
  bool ready = false;
  auto& p = engine->createObject("p").addComponent<Poller>();
  p.ready = &ready;
  p.startRoutine(p.run());
  frames(5);
  EXPECT_FALSE(p.done);
  ready = true;
  frames(1);
  EXPECT_TRUE(p.done);
}

TEST_F(SchedulerTest, RoutineThatRestartsItselfReusesOneFrameAndLargeFramesStillWork) {
  // A countdown starts its next tick from inside the current one, as the level timer does.
  struct Countdown : Component {
    int left = 8;
    std::vector<int> shown;
    Routine tick() {
      co_await WaitForSeconds{1};
      shown.push_back(--left);
      // The next coroutine frame is created while this one is still running, so for a moment both
      // exist.
      if (left > 0) startRoutine(tick());
    }
    // Keeps a buffer larger than the pooled sizes alive across a wait.
    Routine big(int* sum) {
      unsigned char buffer[4096];
      for (std::size_t i = 0; i < sizeof buffer; ++i) buffer[i] = static_cast<unsigned char>(i);
      co_await NextFrame{};
      for (unsigned char b : buffer) *sum += b;
    }
  };
  auto& c = engine->createObject("c").addComponent<Countdown>();
  c.startRoutine(c.tick());
  // Two ticks are over by now and the third is waiting, so one coroutine frame is in use when the
  // free ones are counted.
  seconds(2.5);
  const std::size_t warm = RoutineFramePool::get().freeFrames();
  // Brings the total to 8.5 seconds, enough for all eight one-second ticks from 8 down to 0.
  seconds(6);
  EXPECT_THAT(c.shown, ElementsAre(7, 6, 5, 4, 3, 2, 1, 0));
  // The last frame went back to the pool; none were lost or piled up on the way.
  EXPECT_EQ(RoutineFramePool::get().freeFrames(), warm + 1);

  int sum = 0;
  c.startRoutine(c.big(&sum));
  frames(1);
  // 4096 bytes are 16 runs of the values 0 to 255, each adding up to 32640, which gives 522240. A
  // buffer damaged during the wait would change the sum.
  EXPECT_EQ(sum, 16 * (255 * 256 / 2));
  // The count is unchanged, so the large frame was not added to the pool's free ones.
  EXPECT_EQ(RoutineFramePool::get().freeFrames(), warm + 1);
}

// Sixty frames of 1/60 s add up to a hair under one second in binary; waits must still end on
// the sixtieth frame, or every one-second tick of a countdown would take 61 frames.
TEST_F(SchedulerTest, WaitsAndDelayedCallsFallDueOnTheFirstFrameThatReachesThemAtSixtyFramesASecond) {
  struct Ticker : Component {
    std::vector<long>* frames;
    Routine tick(int count) {
      // The waits follow one another, so a tick that came one frame late would shift all later
      // ones too.
      for (int i = 0; i < count; ++i) {
        co_await WaitForSeconds{1};
        frames->push_back(engine().time().frameCount());
      }
    }
  };
  std::vector<long> tickFrames;
  auto& t = engine->createObject("t").addComponent<Ticker>();
  t.frames = &tickFrames;
  const long startFrame = engine->time().frameCount();
  t.startRoutine(t.tick(111));
  long callFrame = 0, realtimeFrame = 0;
  t.invoke("once", 3, [&] { callFrame = engine->time().frameCount(); });
  struct Realtime : Component {
    long* frame;
    Routine wait() {
      co_await WaitForSecondsRealtime{1.5f};
      *frame = engine().time().frameCount();
    }
  };
  auto& r = engine->createObject("r").addComponent<Realtime>();
  r.frame = &realtimeFrame;
  r.startRoutine(r.wait());
  // 111 ticks of 60 frames take 6660 frames; the five extra leave room for a late tick to be
  // recorded and show up in the comparison.
  frames(111 * 60 + 5);
  ASSERT_EQ(tickFrames.size(), 111u);
  for (std::size_t i = 0; i < tickFrames.size(); ++i)
    EXPECT_EQ(tickFrames[i] - startFrame, static_cast<long>(i + 1) * 60) << "tick " << i + 1;
  // Three seconds at 60 frames each are 180 frames, and the 1.5 seconds of the realtime wait are
  // 90.
  EXPECT_EQ(callFrame - startFrame, 180);
  EXPECT_EQ(realtimeFrame - startFrame, 90);
}

}  // namespace
}  // namespace hauler::test
