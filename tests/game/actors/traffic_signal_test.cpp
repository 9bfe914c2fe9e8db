/*
 * Runs a traffic signal controller on four child objects and reads the lamps and stop line back as
 * a short string. light() builds a signal and stores pointers to its parts, and lamps() reads
 * those pointers, so it describes the signal built last and needs a light() call first. The tests
 * cover the red and green cycle, a pause, a phase of zero length and flashing yellow.
 */
#include "game/actors/traffic_signal_controller.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

class TrafficSignalTest : public EngineFixture {
 protected:
  // The controller's fields are filled after it is added but before the first frame, which is when
  // the tests expect its first step. phase is the length of one phase in seconds.
  TrafficSignalController& light(Signals kind, int mypos, float phase) {
    GameObject& pole = engine->createObject("Light");
    red = &engine->createObject("Red", &pole);
    yellow = &engine->createObject("Yellow", &pole);
    green = &engine->createObject("Green", &pole);
    line = &engine->createObject("StopLine", &pole);
    auto& c = pole.addComponent<TrafficSignalController>();
    c.Mypos = mypos;
    c.eSignalTypeState.eSignalType = kind;
    c._goRedLight = red->ref();
    c._goYellowLight = yellow->ref();
    c._goGreenLight = green->ref();
    c._goCrossLIne = line->ref();
    c.miLightTimer = phase;
    return c;
  }
  /// Lit lamps and the stop line as "R Y G L", '-' for dark.
  std::string lamps() const {
    return std::string{red->activeSelf() ? 'R' : '-', yellow->activeSelf() ? 'Y' : '-', green->activeSelf() ? 'G' : '-',
                       line->activeSelf() ? 'L' : '-'};
  }
  // Belong to the current engine: after the engine is replaced, call light() again before lamps().
  GameObject *red = nullptr, *yellow = nullptr, *green = nullptr, *line = nullptr;
};

TEST_F(TrafficSignalTest, RedGreenCycleStartsFromMyposAndAlternatesEqualPhases) {
  struct Case {
    Signals kind;
    int mypos;
    const char* first;
    const char* second;
  };
  // None, Red and Green all run the same cycle; the yellow lamp is dark from the first step.
  for (const Case& c : {Case{Signals::None, 0, "R--L", "--G-"}, Case{Signals::Red, 0, "R--L", "--G-"},
                        Case{Signals::Green, 0, "R--L", "--G-"}, Case{Signals::Red, 1, "--G-", "R--L"}}) {
    engine = std::make_unique<Engine>();
    auto& ctl = light(c.kind, c.mypos, 2.0f);
    frames(1);
    EXPECT_EQ(lamps(), c.first) << "kind " << static_cast<int>(c.kind) << ", Mypos " << c.mypos;
    // Mypos is both the start value and the memory of the cycle: 0 shows red and becomes 1, 1
    // shows green and becomes 0, so the next switch picks the other phase.
    EXPECT_EQ(ctl.Mypos, c.mypos == 0 ? 1 : 0) << "stores the phase just shown";
    // One frame plus 1.95 s falls just short of the 2 s phase, 0.1 s more passes its end, and
    // another 2 s lands just after the following switch.
    seconds(1.95);
    EXPECT_EQ(lamps(), c.first);
    seconds(0.1);
    EXPECT_EQ(lamps(), c.second) << "switches after 2 s, no yellow between";
    seconds(2.0);
    EXPECT_EQ(lamps(), c.first);
  }
}

TEST_F(TrafficSignalTest, PauseFreezesThePhaseAndZeroLengthSwitchesEveryFrame) {
  light(Signals::None, 0, 1.0f);
  seconds(0.5);
  engine->time().setTimeScale(0);
  seconds(5);
  EXPECT_EQ(lamps(), "R--L") << "paused: still red";
  engine->time().setTimeScale(1);
  // 0.5 s before the pause and 0.45 s after it make 0.95 s of a 1 s phase; the next 0.1 s crosses
  // the end. Had the 5 s pause counted, the phase would have ended long before.
  seconds(0.45);
  EXPECT_EQ(lamps(), "R--L");
  seconds(0.1);
  EXPECT_EQ(lamps(), "--G-") << "carries on where it stopped";

  engine = std::make_unique<Engine>();
  light(Signals::None, 0, 0.0f);
  frames(1);
  const std::string first = lamps();
  frames(1);
  EXPECT_NE(lamps(), first) << "a phase of 0 s changes on every frame";
  frames(1);
  EXPECT_EQ(lamps(), first);
}

TEST_F(TrafficSignalTest, FlashingYellowKeepsSceneStateThenBlinksEveryHalfSecond) {
  light(Signals::Yellow, 0, 3.0f);
  red->setActive(true);  // as the scene left it
  line->setActive(false);
  // The samples fall at 0.45, 0.55, 1.05, 1.55 and 2.05 s, so from the second on each comes 0.05 s
  // after a half-second switch. The 3 s phase length has no influence on this rhythm.
  seconds(0.45);
  EXPECT_EQ(lamps(), "RYG-") << "untouched for the first half second";
  seconds(0.1);
  // The first switch also puts out red and green, which do not come back when yellow is lit again.
  EXPECT_EQ(lamps(), "----") << "dark at 0.5 s";
  seconds(0.5);
  EXPECT_EQ(lamps(), "-Y--") << "lit at 1.0 s";
  seconds(0.5);
  EXPECT_EQ(lamps(), "----");
  seconds(0.5);
  EXPECT_EQ(lamps(), "-Y--") << "the stop line keeps its scene state";
}

}  // namespace
}  // namespace hauler::test
