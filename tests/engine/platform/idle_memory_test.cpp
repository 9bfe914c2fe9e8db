#include "engine/platform/idle_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <sstream>
#include <string>

namespace hauler {
namespace {

// Resident kilobytes of the executable mappings of libraries whose path holds `name`.
std::size_t residentCodeKib(const std::string& name) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inCode = false;
  std::size_t kib = 0;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    if (range.find('-') != std::string::npos && perms.size() == 4) {
      inCode = perms[2] == 'x' && line.find(name) != std::string::npos;
      continue;
    }
    if (inCode && range == "Rss:") {
      std::size_t v = 0;
      fields.str(line.substr(4));
      fields.clear();
      fields >> v;
      kib += v;
    }
  }
  return kib;
}

std::string formatted(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

TEST(IdleMemoryTest, DropsALibrarysCodeWhichThenRunsAsBefore) {
  // The C++ runtime's code runs all the time, so it comes back at once: a fair test that
  // code let go runs as before.
  ASSERT_GT(residentCodeKib("libstdc++"), 0u);
  const std::size_t dropped = dropLibraryCode("libstdc++");
  EXPECT_GT(dropped, 0u);
  EXPECT_EQ(formatted(2.5), "2.5");
}

TEST(IdleMemoryTest, DroppedCodeIsNoLongerResident) {
  // A library nothing here calls between the drop and the count: the sanitizer's or the
  // test framework's helpers may run, so only a clear fall is asserted.
  const std::size_t before = residentCodeKib("libm.so");
  if (before < 16) GTEST_SKIP() << "the maths library's code is hardly resident";
  dropLibraryCode("libm.so");
  EXPECT_LT(residentCodeKib("libm.so"), before);
}

// Read-only data of this program, read through a pointer the optimiser cannot see through.
constexpr char kTable[] = "read-only data that must read back the same after its pages go";
const char* volatile tableAddress = kTable;

TEST(IdleMemoryTest, EveryFilesPagesGoAndCodeAndTablesReadBackTheSame) {
  const std::string before(tableAddress);
  const std::size_t dropped = dropLoadedFilePages();
  // This program's code, the C++ runtime's and the C library's at least.
  EXPECT_GT(dropped, std::size_t{1} << 20);
  EXPECT_EQ(std::string(tableAddress), before);
  EXPECT_EQ(formatted(0.125), "0.125");
  EXPECT_GT(dropLoadedFilePages(), 0u);  // the same segments again: nothing was unmapped
}

TEST(IdleMemoryTest, NamesThatMatchNoLibraryDropNothing) {
  EXPECT_EQ(dropLibraryCode("no-such-library-here"), 0u);
  EXPECT_EQ(dropLibraryCode(""), 0u);
}

}  // namespace
}  // namespace hauler
