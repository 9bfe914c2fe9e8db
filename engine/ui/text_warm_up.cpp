#include "engine/ui/text_warm_up.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/ui/font_library.h"

namespace hauler {
namespace {

constexpr int kMaxPixels = 4096;
constexpr int kBackgroundNice = 19;
constexpr std::size_t kMaxTextBytes = 1024;

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

bool unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (++i == in.size()) return false;
    if (in[i] == 'n')
      out += '\n';
    else if (in[i] == 't')
      out += '\t';
    else if (in[i] == '\\')
      out += '\\';
    else
      return false;
  }
  return true;
}

// The next tab-separated field of `line`, from `at`.
std::string_view field(std::string_view line, std::size_t& at) {
  if (at > line.size()) return {};
  const std::size_t end = std::min(line.find('\t', at), line.size());
  const std::string_view f = line.substr(at, end - at);
  at = end + 1;
  return f;
}

bool number(std::string_view f, int low, int& out) {
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), out);
  return ec == std::errc() && end == f.data() + f.size() && out >= low && out <= kMaxPixels;
}

bool fontName(std::string_view f) {
  return !f.empty() && f.size() <= 64 && std::all_of(f.begin(), f.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// "size <tab> outline <tab> wrap <tab> font <tab> text", the text with \n, \t and \\ escaped.
bool parse(std::string_view line, TextRasterKey& key) {
  std::size_t at = 0;
  const std::string_view size = field(line, at), outline = field(line, at), wrap = field(line, at);
  const std::string_view font = field(line, at);
  if (at > line.size()) return false;
  const std::string_view text = line.substr(at);
  if (text.empty() || text.size() > kMaxTextBytes || !fontName(font)) return false;
  if (!number(size, 1, key.pixelSize) || !number(outline, 0, key.outlinePixels) || !number(wrap, 0, key.wrapPixels))
    return false;
  key.font = font;
  return unescape(text, key.text);
}

}  // namespace

std::vector<TextRasterKey> readTextList(const std::filesystem::path& file) {
  std::vector<TextRasterKey> keys;
  std::ifstream in(file);
  std::string line;
  while (keys.size() < kMaxTextListEntries && std::getline(in, line)) {
    TextRasterKey key;
    if (parse(line, key)) keys.push_back(std::move(key));
  }
  return keys;
}

bool writeTextList(const std::filesystem::path& file, const std::vector<TextRasterKey>& keys) {
  // Written aside and renamed over the list, so a launch never reads half of one.
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    const std::size_t n = std::min(keys.size(), kMaxTextListEntries);
    for (std::size_t i = 0; i < n && out; ++i) {
      const TextRasterKey& k = keys[i];
      if (k.text.empty() || k.text.size() > kMaxTextBytes || !fontName(k.font)) continue;
      out << k.pixelSize << '\t' << k.outlinePixels << '\t' << k.wrapPixels << '\t' << k.font << '\t' << escaped(k.text)
          << '\n';
    }
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  return !ec;
}

TextWarmUp::TextWarmUp(std::vector<TextRasterKey> keys)
    : worker_([this, keys = std::move(keys)](const std::stop_token& stop) { run(stop, keys); }) {}

TextWarmUp::~TextWarmUp() = default;

void TextWarmUp::run(const std::stop_token& stop, const std::vector<TextRasterKey>& keys) {
  // Work ahead takes only what the cores have spare: the scene on screen meanwhile, and the
  // driver's drawing threads, come first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
  {
    FontLibrary fonts;
    for (const TextRasterKey& key : keys) {
      if (stop.stop_requested()) break;
      try {
        TextPictures pictures = TextCache::renderOrThrow(fonts, key);
        const std::lock_guard lock(mutex_);
        ready_.emplace_back(key, std::move(pictures));
      } catch (const std::exception&) {
        // The scene's own frame tries it again and says what is wrong.
      }
    }
  }
  // SDL keeps per-thread data (its error text) that it frees only for threads it made itself.
  SDL_TLSCleanup();
  const std::lock_guard lock(mutex_);
  done_ = true;
}

void TextWarmUp::handOver(TextCache& cache) {
  std::vector<std::pair<TextRasterKey, TextPictures>> ready;
  {
    const std::lock_guard lock(mutex_);
    ready.swap(ready_);
  }
  for (auto& [key, pictures] : ready) cache.adopt(key, std::move(pictures));
}

bool TextWarmUp::finished() {
  const std::lock_guard lock(mutex_);
  return done_ && ready_.empty();
}

}  // namespace hauler
