/*
 * Feeds argument lists to parseCommandLine and checks either the options it fills in or the error
 * text it returns. The lists go through parse, which puts the program name in front, so a test
 * writes just what a player would type after it. An empty error stands for success. The accepted
 * lines are checked option by option, while the refused ones sit in a table where a row passes
 * when its fragment occurs in the error, so wording outside the fragment is free to change.
 */
#include "game/app/command_line.h"

#include <gmock/gmock.h>

#include <vector>

namespace hauler::test {
namespace {

using ::testing::HasSubstr;

// Takes the vector by value, so inserting the program name leaves the caller's list alone,
// including the table rows. No null pointer follows the last argument, so argc is the only mark of
// the end.
ParseResult parse(std::vector<const char*> args) {
  args.insert(args.begin(), "hauler");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, GoodCommandLines) {
  auto r = parse({"--headless", "--script", "s.txt", "--data-dir", "/tmp/x"});
  // Stops here on an error, since the optionals below are dereferenced without a check of their
  // own.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.script, "s.txt");
  EXPECT_EQ(*r.options.dataDir, "/tmp/x");

  r = parse({"--size", "800x600", "--screenshot", "a.png", "--after", "2.5", "--level", "15", "--truck", "10"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 600);
  EXPECT_DOUBLE_EQ(r.options.screenshotAfter, 2.5);
  EXPECT_EQ(*r.options.level, 15);
  EXPECT_EQ(*r.options.truck, 10);
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"--windowed"}).options.windowed);
  EXPECT_FALSE(parse({}).options.windowed);
  // The pass report is a frame report with more in it.
  const Options passes = parse({"--pass-report"}).options;
  EXPECT_TRUE(passes.frameReport && passes.passReport);
  EXPECT_FALSE(parse({"--frame-report"}).options.passReport);

  EXPECT_FLOAT_EQ(*parse({"--render-scale", "0.75"}).options.renderScale, 0.75f);
  // "auto" is stored as no value, so code that reads renderScale has to test it before
  // dereferencing.
  EXPECT_FALSE(parse({"--render-scale", "auto"}).options.renderScale.has_value());
  EXPECT_EQ(*parse({"--config-url", "http://127.0.0.1:8080"}).options.configUrl, "http://127.0.0.1:8080");
  // The list is kept as the text that was typed, not as parsed entries.
  EXPECT_EQ(*parse({"--ads", "2:fill=0.5,3:failure=never-loads"}).options.ads, "2:fill=0.5,3:failure=never-loads");
}

TEST(CommandLineTest, BadCommandLinesNameTheProblem) {
  struct Case {
    std::vector<const char*> args;
    const char* expect;
  };
  // Some rows hold a value that is malformed or out of range, such as level 16 against a top of
  // 15. Others hold options that are fine alone but lack a partner or clash, such as --truck
  // without --level.
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--size", "big"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "--size"},
      {{"--script"}, "--script needs a file"},
      {{"--script", "s.txt"}, "--script needs --headless"},
      {{"--level", "0"}, "--level: expected a number from 1 to 15, got '0'"},
      {{"--level", "16"}, "from 1 to 15"},
      {{"--level", "3", "--truck", "11"}, "--truck: expected a number from 1 to 10"},
      {{"--truck", "2"}, "--truck needs --level"},
      {{"--after", "1"}, "--after needs --screenshot"},
      {{"--render-scale", "0.4"}, "--render-scale: expected a number from 0.5 to 1 or 'auto', got '0.4'"},
      {{"--render-scale", "full"}, "--render-scale: expected"},
      {{"--screenshot", "a.png", "--after", "-1"}, "--after: expected seconds"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
      {{"--windowed", "--fullscreen"}, "exclude each other"},
      {{"--config-url"}, "--config-url needs"},
      {{"--config-url", "file:///etc"}, "--config-url: expected an http or https address"},
      {{"--config-url", "127.0.0.1:8080"}, "--config-url: expected an http or https address"},
      {{"--headless", "--script", "s.txt", "--autopilot"}, "--script and --autopilot exclude each other"},
      {{"--headless"}, "--headless needs something to run: --script FILE, --autopilot or --replay FILE"},
      {{"--headless", "--level", "3"}, "--headless needs something to run"},
      {{"--ads"}, "--ads needs a list"},
      {{"--ads", "4:fill=1"}, "--ads: '4:fill=1' is not NETWORK:KEY=VALUE"},
      {{"--ads", "1:failure=often"}, "unknown failure 'often'"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the row's first argument is printed
  // to tell which one it was.
  for (const Case& c : cases) EXPECT_THAT(parse(c.args).error, HasSubstr(c.expect)) << c.args[0];
}

}  // namespace
}  // namespace hauler::test
