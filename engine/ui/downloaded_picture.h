#pragma once
// Pictures that arrive from the network. Only PNG and JPEG are taken, the type is told from the
// bytes themselves (never from a name or a header the server sends), and the size written in
// the file is checked before anything is decoded, so a file that claims to be huge costs
// nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"
#include "engine/ui/sprite.h"

namespace hauler {

enum class PictureType { Unknown, Png, Jpeg };

struct PictureHeader {
  PictureType type = PictureType::Unknown;
  int width = 0;
  int height = 0;
};

/// Reads the type and size from the first bytes; type Unknown when the bytes are neither a PNG
/// nor a JPEG with a readable size.
PictureHeader readPictureHeader(std::string_view bytes);

struct DecodedPicture {
  std::shared_ptr<Sprite> sprite;  // null on failure
  std::string error;
};

/// Decodes a downloaded picture of at most `maxSide` pixels a side into a sprite named `name`.
DecodedPicture decodeDownloadedPicture(std::string_view bytes, const std::string& name, int maxSide = 2048);

/// For HttpClient::get: decodes the picture on the network thread as it arrives, so the main
/// thread does not spend a frame's time on it. Read the result with downloadedPicture().
BodyPreparer pictureDecoder(std::string name, int maxSide = 2048);
/// The picture of a request that ended well: the one its pictureDecoder made, else decoded now.
DecodedPicture downloadedPicture(const HttpRequest& request, int maxSide = 2048);

}  // namespace hauler
