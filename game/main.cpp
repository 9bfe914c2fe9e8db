/*
 * Turns the command line into options for the app and returns its result; a parse error prints the
 * usage text and returns 2.
 */
#include <cstdio>

#include "engine/platform/heap_reuse.h"
#include "game/app/app.h"

int main(int argc, char** argv) {
  hauler::shareOneHeapAcrossThreads();
  const hauler::ParseResult parsed = hauler::parseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "hauler: %s\n\n%s", parsed.error.c_str(), hauler::usage().c_str());
    return 2;
  }
  hauler::App app(parsed.options);
  return app.run();
}
