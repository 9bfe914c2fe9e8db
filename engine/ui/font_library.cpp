#include "engine/ui/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/platform/mapped_file.h"

namespace hauler {

namespace {

struct FamilyFile {
  std::string_view family;
  std::string_view file;
  std::string_view package;
};

constexpr FamilyFile kFamilies[] = {
    {"ForkAwesome", "forkawesome-webfont.ttf", "fonts-fork-awesome"},
    {"DejaVuSans", "DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
};

// The font renderer keeps one FreeType library for the process, whose faces may be opened and
// closed by one thread at a time (each library of fonts then uses its own faces freely).
std::mutex& faceLock() {
  static std::mutex lock;
  return lock;
}

constexpr const char* kFontRoots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

std::string packageFor(std::string_view family) {
  for (auto& f : kFamilies)
    if (f.family == family) return std::string(f.package);
  if (family.starts_with("Lato")) return "fonts-lato";
  if (family.starts_with("DejaVu")) return "fonts-dejavu-core";
  return "a font package providing it";
}

std::string fileFor(std::string_view family) {
  for (auto& f : kFamilies)
    if (f.family == family) return std::string(f.file);
  return std::string(family) + ".ttf";
}

// Decodes one code point; advances i. Broken bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
  if (c >= 0x80 && extra == 0) return 0xFFFD;
  while (extra-- > 0) {
    if (i >= s.size()) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  }
  return cp;
}

}  // namespace

std::string utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string FontLibrary::findFontFile(std::string_view family) {
  namespace fs = std::filesystem;
  const std::string file = fileFor(family);
  for (const char* root : kFontRoots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (it->path().filename() == file) return it->path().string();
    }
  }
  throw FontError("font '" + std::string(family) + "' (" + file + ") not found under /usr/share/fonts; install " +
                  packageFor(family));
}

struct FontLibrary::Impl {
  // One face per family and outline, set to each size as it is asked for: a face per size
  // holds its own copy of the font's tables and glyph cache, and text pictures are cached
  // above this, so changing sizes costs little.
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  bool ttfStarted = false;
  // A family's file, mapped once and shared by its faces: the font renderer reads a face in
  // many small pieces as glyphs are first drawn, which from the mapping are copies instead of
  // calls into the system, and only the tables and glyphs it reads become resident.
  std::map<std::string, MappedFile> files;           // family -> its file
  std::map<std::pair<std::string, int>, Open> open;  // (family, outline)

  ~Impl() {
    const std::lock_guard lock(faceLock());
    for (auto& [key, f] : open) TTF_CloseFont(f.font);
    if (ttfStarted) TTF_Quit();
  }

  static MappedFile openFile(const std::string& path) {
    try {
      return MappedFile(path);
    } catch (const MappedFileError& e) {
      throw FontError(std::string("cannot read font: ") + e.what());
    }
  }

  TTF_Font* font(const std::string& family, int size, int outline) {
    const auto key = std::make_pair(family, outline);
    if (auto it = open.find(key); it != open.end()) {
      Open& f = it->second;
      if (f.size != size) {
        if (TTF_SetFontSize(f.font, size) != 0)
          throw FontError("cannot size font '" + family + "' to " + std::to_string(size) + ": " + TTF_GetError());
        f.size = size;
      }
      return f.font;
    }
    const std::lock_guard lock(faceLock());
    if (!ttfStarted) {
      if (TTF_Init() != 0) throw FontError(std::string("cannot start the font renderer: ") + TTF_GetError());
      ttfStarted = true;
    }
    auto fit = files.find(family);
    if (fit == files.end()) fit = files.emplace(family, openFile(findFontFile(family))).first;
    const MappedFile& file = fit->second;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!f) throw FontError("cannot open font '" + file.path() + "': " + TTF_GetError());
    if (outline > 0) TTF_SetFontOutline(f, outline);
    open.emplace(key, Open{f, size});
    return f;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

void FontLibrary::render(std::string_view family, int pixelSize, int outline, std::string_view utf8, int wrap,
                         GlyphRaster& out) {
  out.width = out.height = 0;
  out.rgba.clear();
  if (utf8.empty() || pixelSize <= 0) return;
  std::string fam(family);
  TTF_Font* font = impl_->font(fam, pixelSize, 0);
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = nextCodepoint(utf8, i);
    if (cp == '\n' || cp == ' ') continue;
    if (!TTF_GlyphIsProvided32(font, cp)) {
      fam = fam.find("Bold") != std::string::npos || fam.find("Black") != std::string::npos ? "DejaVuSans-Bold"
                                                                                            : "DejaVuSans";
      break;
    }
  }
  font = impl_->font(fam, pixelSize, outline);
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap))
                            : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (!s) throw FontError("cannot render text '" + text + "': " + TTF_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) throw FontError(std::string("cannot convert rendered text: ") + SDL_GetError());
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

std::optional<char32_t> iconCodepoint(std::string_view name) {
  // The icon package lists every glyph with its name in its SVG edition; read it once.
  static const std::map<std::string, char32_t, std::less<>> table = [] {
    std::map<std::string, char32_t, std::less<>> t;
    std::ifstream in("/usr/share/fonts/svg/fork-awesome/forkawesome-webfont.svg");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string svg = buf.str();
    const std::string nameKey = "glyph-name=\"", codeKey = "unicode=\"&#x";
    for (std::size_t at = svg.find(nameKey); at != std::string::npos; at = svg.find(nameKey, at + 1)) {
      const std::size_t nameStart = at + nameKey.size();
      const std::size_t nameEnd = svg.find('"', nameStart);
      const std::size_t tagEnd = svg.find('>', nameStart);
      const std::size_t code = svg.find(codeKey, nameStart);
      if (nameEnd == std::string::npos || code == std::string::npos || code > tagEnd) continue;
      t.emplace(svg.substr(nameStart, nameEnd - nameStart),
                static_cast<char32_t>(std::stoul(svg.substr(code + codeKey.size(), 6), nullptr, 16)));
    }
    return t;
  }();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace hauler
