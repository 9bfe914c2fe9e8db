// Texts set ahead on another thread, and the list of them kept between launches.
#include "engine/ui/text_warm_up.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/ui/font_library.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

// The name keeps the tests' files apart. Each test removes its own file, so a later run does not
// read an old list.
std::filesystem::path listFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("hauler-text-list-" + name + ".txt");
}

// The list is one line per key with tabs between fields, so tabs, newlines and backslashes inside
// a text must be escaped on writing and restored on reading. The icon key shows that bytes outside
// ASCII come through too.
TEST(TextListTest, KeysComeBackAsWrittenWithTabsNewlinesAndBackslashes) {
  const std::vector<TextRasterKey> keys = {
      {"HAULER", "Lato-Bold", 112, 4, 0},
      {"Sign in to save\tyour\\achievements\nand your high score?", "Lato-Bold", 29, 0, 600},
      {"\xef\x81\x8b", "ForkAwesome", 56, 2, 0},
  };
  const auto file = listFile("round-trip");
  ASSERT_TRUE(writeTextList(file, keys));
  EXPECT_EQ(readTextList(file), keys);
  std::filesystem::remove(file);
}

// A line holds size, outline, a third number, font and text. Of the eleven lines only the first
// and last are kept; each one between breaks a single rule, such as an empty text, a font name
// with a path in it or a missing field. One bad line must not cost the lines after it.
TEST(TextListTest, LinesThatAreNoTextAreSkippedAndTheRestKept) {
  const auto file = listFile("broken");
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before it is read.
  std::ofstream(file) << "28\t3\t0\tLato-Bold\tPLAY\n"
                         "0\t0\t0\tLato-Bold\tzero size\n"
                         "28\t-1\t0\tLato-Bold\tnegative outline\n"
                         "28\t0\t0\t../../etc/passwd\ta path for a font\n"
                         "28\t0\t0\tLato-Bold\t\n"
                         "28\t0\t0\tLato-Bold\tbad escape \\q\n"
                         "big\t0\t0\tLato-Bold\tnot a number\n"
                         "99999\t0\t0\tLato-Bold\ttoo big\n"
                         "28\t0\tLato-Bold\n"
                         "\n"
                         "40\t0\t250\tLato-Bold\tNot now\n";
  const std::vector<TextRasterKey> kept = {{"PLAY", "Lato-Bold", 28, 3, 0}, {"Not now", "Lato-Bold", 40, 0, 250}};
  EXPECT_EQ(readTextList(file), kept);
  std::filesystem::remove(file);
  EXPECT_TRUE(readTextList(file).empty()) << "no list is an empty one";
}

TEST(TextListTest, AtMostTheCapIsWrittenAndRead) {
  std::vector<TextRasterKey> keys;
  // Ten keys over the cap, each with its own text so that none can pass for a duplicate. Writing
  // still reports success; the surplus is dropped, not treated as an error.
  for (std::size_t i = 0; i < kMaxTextListEntries + 10; ++i) keys.push_back({std::to_string(i), "Lato-Bold", 20, 0, 0});
  const auto file = listFile("cap");
  ASSERT_TRUE(writeTextList(file, keys));
  EXPECT_EQ(readTextList(file).size(), kMaxTextListEntries);
  std::filesystem::remove(file);
}

// Lets frames paint without a GPU: each upload gets a fresh id above 0, and pixels and quads are
// dropped, as these tests look only at the text cache.
struct CountingPainter : UiPainter {
  UiTextureId uploadTexture(const std::uint8_t*, int, int) override { return ++last; }
  void releaseTexture(UiTextureId) override {}
  void drawQuad(const Vec2[4], UiTextureId, Vec4, Color) override {}
  UiTextureId last = 0;
};

class TextWarmUpTest : public UiFixture {
 protected:
  TextWarmUpTest() { ui->setPainter(&painter); }
  ~TextWarmUpTest() override { ui->setPainter(nullptr); }

  // Hands the warm-up's pictures over until it has done them all.
  static void finish(TextWarmUp& warm, TextCache& cache) {
    // Nothing is handed over after finished() turns true, so the tests rely on it staying false
    // until the last picture is in the cache. The short sleep leaves time to the worker thread;
    // the loop has no time limit of its own.
    while (!warm.finished()) {
      warm.handOver(cache);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Returns the text so that a test can still set its size or outline. That must happen before the
  // next frame, since the frame asks the cache for the picture with the values it then finds.
  Text& label(const std::string& name, const std::string& text) {
    auto& t = element(name, nullptr, {0.5f, 0.5f}, {600, 100}).addComponent<Text>();
    t.setText(text);
    return t;
  }

  CountingPainter painter;
};

TEST_F(TextWarmUpTest, TextsRecordedInOneRunAreSetAheadInTheNextAndNotRenderedAgain) {
  Text& play = label("Play", "PLAY");
  play.outlineWidth = 2;
  label("Coins", "120");
  ui->textCache().setRecording(true);
  frames(1);
  frames(1);  // asked for again: listed once
  ui->textCache().setRecording(false);
  const std::vector<TextRasterKey> recorded = ui->textCache().takeRecorded();
  // Two labels over two frames ask four times, yet each key is listed once, in the order first
  // asked for: "PLAY", then "120".
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].text, "PLAY");
  EXPECT_GT(recorded[0].outlinePixels, 0);
  const auto first = play.raster().fill();

  // The next launch: a fresh cache, warmed on another thread before the labels are drawn.
  TextCache next;
  TextWarmUp warm(recorded);
  finish(warm, next);
  EXPECT_EQ(next.size(), 2u);
  // Adopted pictures count towards size() but not renderCount(), which is what lets the tests tell
  // a warm picture from one rendered on demand.
  EXPECT_EQ(next.renderCount(), 0);
  FontLibrary fonts;
  const TextPictures& again = next.pictures(fonts, recorded[0]);
  EXPECT_EQ(next.renderCount(), 0) << "the warm picture is used";
  ASSERT_NE(again.fill, nullptr);
  ASSERT_NE(again.outline, nullptr);
  EXPECT_EQ(again.fill->alpha, first->alpha) << "the same picture as the frame's own";
}

// Thirteen keys go in and twelve pictures come out. The key with the unknown font must neither
// enter the cache nor keep the warm-up from finishing.
TEST_F(TextWarmUpTest, WarmTextsOutlastTheIdleBudgetUntilFirstShownAndBrokenOnesAreLeftToTheFrame) {
  std::vector<TextRasterKey> keys;
  // Each far over a tenth of the idle budget, so the budget alone would drop most of them.
  for (int i = 0; i < 12; ++i) keys.push_back({"Wide warm text " + std::to_string(i), "Lato-Bold", 200, 0, 0});
  keys.push_back({"no such font", "NoSuchFamily", 20, 0, 0});
  TextWarmUp warm(keys);
  finish(warm, ui->textCache());
  EXPECT_EQ(ui->textCache().size(), 12u) << "every good text kept, the broken one not adopted";
  // Text and size repeat the warm keys, and all twelve labels show in one frame, so a single
  // dropped picture would raise the render count above 0.
  for (std::size_t i = 0; i < 12; ++i) label(keys[i].text, keys[i].text).fontSize = 200;
  frames(1);
  EXPECT_EQ(ui->textCache().renderCount(), 0);
}

TEST_F(TextWarmUpTest, TheUiHandsWarmTextsOverBeforeTheFrameSetsItsOwn) {
  const TextRasterKey key{"Loading...", "Lato-Bold", 34, 0, 0};
  ui->warmUpTexts({key});
  // The warm-up's thread may still be at work in the first frames; once it is done, the frame
  // that shows the text finds it.
  for (int i = 0; i < 500 && ui->textCache().size() == 0; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(ui->textCache().size(), 1u);
  // The size must equal the key's 34; any other size is another picture and would be rendered by
  // the frame.
  label("Loading", "Loading...").fontSize = 34;
  frames(1);
  EXPECT_EQ(ui->textCache().renderCount(), 0);
}

}  // namespace
}  // namespace hauler::test
