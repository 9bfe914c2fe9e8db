#pragma once
// A system library loaded while the game runs rather than with the program, for libraries
// whose loading would otherwise hold up the launch. Once open it stays for the rest of the run,
// as a linked library would: some register clean-up work at exit and must not be unmapped
// before it.
#include <string>

namespace hauler {

class SharedLibrary {
 public:
  /// Opens the library `name` (its ABI's file name, e.g. "libfoo.so.1"); check isOpen().
  SharedLibrary(const char* name, std::string& error);

  bool isOpen() const { return handle_ != nullptr; }

  /// Sets `into` to the library's function `symbol`; false, with `error` naming it, when the
  /// library has none.
  template <typename Function>
  bool find(const char* symbol, Function& into, std::string& error) const {
    into = reinterpret_cast<Function>(address(symbol));
    if (!into) error = name_ + " has no " + symbol;
    return into != nullptr;
  }

 private:
  void* address(const char* symbol) const;

  std::string name_;
  void* handle_ = nullptr;
};

}  // namespace hauler
