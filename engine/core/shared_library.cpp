/*
 * Opens a system library at run time and looks up its functions by name, reporting a failed open
 * as text.
 */
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace hauler {

SharedLibrary::SharedLibrary(const char* name, std::string& error) : name_(name) {
  // RTLD_NOW resolves undefined functions here, so a missing one fails the open, not a later call.
  handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return;
  const char* why = dlerror();
  error = "cannot load " + name_ + (why ? std::string(": ") + why : std::string());
}

void* SharedLibrary::address(const char* symbol) const { return handle_ ? dlsym(handle_, symbol) : nullptr; }

}  // namespace hauler
