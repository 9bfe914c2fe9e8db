#include "engine/ui/downloaded_picture.h"

#include "engine/ui/surface_sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace hauler {
namespace {

unsigned byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned be16(std::string_view b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
std::uint32_t be32(std::string_view b, std::size_t i) { return std::uint32_t{be16(b, i)} << 16 | be16(b, i + 2); }

PictureHeader pngHeader(std::string_view b) {
  // Signature, then the IHDR chunk: length, type, width, height.
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return {};
  const std::uint32_t w = be32(b, 16), h = be32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return {};
  return {PictureType::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureHeader jpegHeader(std::string_view b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return {};
  std::size_t i = 2;
  // Walk the marker segments up to the frame header, which holds the size.
  while (i + 4 <= b.size()) {
    if (byteAt(b, i) != 0xFF) return {};
    const unsigned marker = byteAt(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return {};  // end of image or scan data before any frame header
    const std::size_t length = be16(b, i + 2);
    if (length < 2) return {};
    if (isStartOfFrame(marker)) {
      if (i + 9 > b.size()) return {};
      const int h = static_cast<int>(be16(b, i + 5)), w = static_cast<int>(be16(b, i + 7));
      if (w == 0 || h == 0) return {};
      return {PictureType::Jpeg, w, h};
    }
    i += 2 + length;
  }
  return {};
}

}  // namespace

PictureHeader readPictureHeader(std::string_view bytes) {
  if (PictureHeader png = pngHeader(bytes); png.type != PictureType::Unknown) return png;
  return jpegHeader(bytes);
}

DecodedPicture decodeDownloadedPicture(std::string_view bytes, const std::string& name, int maxSide) {
  DecodedPicture out;
  const PictureHeader header = readPictureHeader(bytes);
  if (header.type == PictureType::Unknown) {
    out.error = "'" + name + "' is not a PNG or JPEG picture";
    return out;
  }
  if (header.width > maxSide || header.height > maxSide) {
    out.error = "'" + name + "' is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                " pixels, over the limit of " + std::to_string(maxSide) + " a side";
    return out;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, header.type == PictureType::Png ? "PNG" : "JPG") : nullptr;
  if (!decoded) {
    out.error = "'" + name + "' could not be decoded: " + IMG_GetError();
    return out;
  }
  if (decoded->w != header.width || decoded->h != header.height) {
    out.error = "'" + name + "' decoded to a size other than its header says";
  } else {
    out.sprite = spriteFromSurface(decoded, name, out.error);
  }
  SDL_FreeSurface(decoded);
  return out;
}

BodyPreparer pictureDecoder(std::string name, int maxSide) {
  // The decoders set themselves up on first use; that is done here, on the main thread, so
  // the network thread never races a picture file being loaded.
  static const int ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)ready;
  return [name = std::move(name), maxSide,
          caller = std::this_thread::get_id()](std::string_view body) -> std::shared_ptr<const void> {
    auto picture = std::make_shared<const DecodedPicture>(decodeDownloadedPicture(body, name, maxSide));
    // SDL keeps per-thread data (its error text) that it frees only for threads of its own.
    // On the network thread it is let go here; the caller's own (its current GL window among
    // it) must stay.
    if (std::this_thread::get_id() != caller) SDL_TLSCleanup();
    return picture;
  };
}

DecodedPicture downloadedPicture(const HttpRequest& request, int maxSide) {
  if (const auto& made = request.prepared()) return *std::static_pointer_cast<const DecodedPicture>(made);
  return decodeDownloadedPicture(request.body(), request.url(), maxSide);
}

}  // namespace hauler
