#include "engine/platform/idle_memory.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace hauler {

#if defined(__linux__)
namespace {

struct DropRequest {
  std::string_view fileNamePart;
  std::uintptr_t pageSize = 4096;
  std::size_t dropped = 0;
  bool everyFile = false;  // every library and the program; read-only data too
};

// A library whose code the loader relocates in place has pages of its own in it.
bool codePatchedInPlace(const dl_phdr_info& lib) {
  for (int i = 0; i < lib.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = lib.dlpi_phdr[i];
    if (ph.p_type != PT_DYNAMIC) continue;
    const auto* dyn = reinterpret_cast<const ElfW(Dyn)*>(lib.dlpi_addr + ph.p_vaddr);
    for (; dyn->d_tag != DT_NULL; ++dyn)
      if (dyn->d_tag == DT_TEXTREL || (dyn->d_tag == DT_FLAGS && (dyn->d_un.d_val & DF_TEXTREL))) return true;
  }
  return false;
}

// The kernel's own shared object in every process is not a file's pages.
bool isKernelObject(std::string_view file) { return file.starts_with("linux-vdso") || file.starts_with("linux-gate"); }

bool wanted(const DropRequest& request, std::string_view file) {
  if (request.everyFile) return !isKernelObject(file);
  return file.find(request.fileNamePart) != std::string_view::npos;
}

// The part the loader writes relocations into and then makes read-only: its pages are the
// process's own, not the file's.
bool overlapsRelocatedData(const dl_phdr_info& lib, const ElfW(Phdr) & segment) {
  for (int i = 0; i < lib.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = lib.dlpi_phdr[i];
    if (ph.p_type == PT_GNU_RELRO && ph.p_vaddr < segment.p_vaddr + segment.p_memsz &&
        segment.p_vaddr < ph.p_vaddr + ph.p_memsz)
      return true;
  }
  return false;
}

// Segments never written after loading: code and, when asked, read-only data.
bool droppable(const DropRequest& request, const dl_phdr_info& lib, const ElfW(Phdr) & ph) {
  if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) || overlapsRelocatedData(lib, ph)) return false;
  return (ph.p_flags & PF_X) || request.everyFile;
}

int dropIfNamed(dl_phdr_info* lib, std::size_t, void* data) {
  auto& request = *static_cast<DropRequest*>(data);
  const std::string_view path = lib->dlpi_name ? lib->dlpi_name : "";
  const auto slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!wanted(request, file) || codePatchedInPlace(*lib)) return 0;
  for (int i = 0; i < lib->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = lib->dlpi_phdr[i];
    if (!droppable(request, *lib, ph)) continue;
    // Whole pages inside the segment: its edges may share a page with writable data.
    const std::uintptr_t start = lib->dlpi_addr + ph.p_vaddr;
    const std::uintptr_t first = (start + request.pageSize - 1) & ~(request.pageSize - 1);
    const std::uintptr_t end = (start + ph.p_filesz) & ~(request.pageSize - 1);
    if (end <= first) continue;
    if (madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) == 0) request.dropped += end - first;
  }
  return 0;
}

}  // namespace

std::size_t dropLibraryCode(std::string_view fileNamePart) {
  if (fileNamePart.empty()) return 0;
  DropRequest request{fileNamePart, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), 0};
  dl_iterate_phdr(dropIfNamed, &request);
  return request.dropped;
}

std::size_t dropLoadedFilePages() {
  DropRequest request{{}, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), 0, true};
  dl_iterate_phdr(dropIfNamed, &request);
  return request.dropped;
}
#else
std::size_t dropLibraryCode(std::string_view) { return 0; }
std::size_t dropLoadedFilePages() { return 0; }
#endif

}  // namespace hauler
