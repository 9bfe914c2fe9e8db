#pragma once
// Giving back the resident code of a library that runs only now and then (the software GL
// driver's code generator), and the code and tables of the start-up once it is over, before
// a large load, so they and the load are never held at once.
#include <cstddef>
#include <string_view>

namespace hauler {

/// Drops this process's resident pages of the code of every loaded library whose file name
/// contains `fileNamePart` (a compiler used only now and then). They stay in the system's
/// file cache and come back from there the next time that code runs. Only code the loader
/// did not patch in place is touched (its pages are still the file's), so nothing is lost.
/// Returns the bytes of code let go; 0 where the system offers no way.
std::size_t dropLibraryCode(std::string_view fileNamePart);

/// The same for the program and every loaded library, their read-only data included: for
/// the moment a large load is over, when much of what ran to open the window, the driver,
/// the settings and the network (their set-up code and tables) will not run again. What the
/// frames use comes back from the file cache in the next frame. Returns the bytes let go.
std::size_t dropLoadedFilePages();

}  // namespace hauler
