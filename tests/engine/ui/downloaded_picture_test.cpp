// Pictures from the network: the type comes from the bytes and the size is checked before
// anything is decoded.
#include "engine/ui/downloaded_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace hauler::test {
namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// the decoder then refuses.
std::string shipped(const std::string& name) {
  std::ifstream f(std::string(HAULER_SOURCE_DATA_DIR) + "/config-server/ads2018/images/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Builds the start of a PNG with a chosen size. The explicit length of 16 keeps the zero bytes in
// the literal, and width and height follow with the high byte first: 2049 becomes 00 00 08 01.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  // Five bytes complete the 13-byte header chunk. The zeros after them hold no picture data, so
  // "over the limit" can come from the header alone.
  return b + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
}

TEST(DownloadedPictureTest, DecodesPngAndJpegToldFromTheirBytes) {
  for (const char* name : {"promo_freight_run.png", "mg_farm_tractor.jpg"}) {
    const DecodedPicture p = decodeDownloadedPicture(shipped(name), name);
    ASSERT_TRUE(p.sprite) << name << ": " << p.error;
    EXPECT_GT(p.sprite->texture->width, 0);
  }
  EXPECT_EQ(readPictureHeader(shipped("mg_farm_tractor.jpg")).type, PictureType::Jpeg);
  EXPECT_EQ(readPictureHeader(shipped("promo_freight_run.png")).width, 1024);
}

TEST(DownloadedPictureTest, RefusesWhatIsNoPictureOrTooLarge) {
  std::string png = shipped("mg_bus_route.png");
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorHas;
  };
  // 2049x16 is a small area, so a single long side is enough to be refused. Half a PNG keeps its
  // header, passes the type and size checks and fails in the decoder.
  const Case cases[] = {
      {"claims 100000x100000", pngClaiming(100000, 100000), "over the limit"},
      {"claims 2049 wide", pngClaiming(2049, 16), "over the limit"},
      {"html", "<html><body>not found</body></html>", "not a PNG or JPEG"},
      {"empty", "", "not a PNG or JPEG"},
      {"gif", "GIF89a\x01\0\x01\0", "not a PNG or JPEG"},
      {"jpeg start only", "\xFF\xD8\xFF\xE0\0\x10JFIF", "not a PNG or JPEG"},
      {"png cut short", png.substr(0, png.size() / 2), "could not be decoded"},
  };
  for (const Case& c : cases) {
    const DecodedPicture p = decodeDownloadedPicture(c.bytes, c.name);
    EXPECT_FALSE(p.sprite) << c.name;
    EXPECT_NE(p.error.find(c.errorHas), std::string::npos) << c.name << ": " << p.error;
  }
}

// The decoder the network thread runs gives the picture a decode on the main thread gives,
// and its refusals too.
TEST(DownloadedPictureTest, NetworkThreadDecoderMatchesTheDirectDecode) {
  for (const std::string& bytes :
       {shipped("promo_freight_run.png"), shipped("mg_farm_tractor.jpg"), std::string("<html>")}) {
    const auto made = pictureDecoder("p", 2048)(bytes);
    // The result is set even for "<html>", because a refusal travels inside it as the error text.
    ASSERT_TRUE(made);
    // The cast checks nothing at run time, so the type must match what the decoder made. The
    // reference stays valid because made still owns the object.
    const auto& decoded = *std::static_pointer_cast<const DecodedPicture>(made);
    const DecodedPicture direct = decodeDownloadedPicture(bytes, "p");
    EXPECT_EQ(decoded.error, direct.error);
    ASSERT_EQ(decoded.sprite != nullptr, direct.sprite != nullptr);
    // A refusal has no texture to compare, and its error text was matched above.
    if (!direct.sprite) continue;
    EXPECT_EQ(decoded.sprite->texture->width, direct.sprite->texture->width);
    EXPECT_EQ(decoded.sprite->texture->rgba, direct.sprite->texture->rgba);
    EXPECT_EQ(decoded.sprite->texture->alpha, direct.sprite->texture->alpha);
  }
}

}  // namespace
}  // namespace hauler::test
