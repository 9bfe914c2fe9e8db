// Draws the pictures the configuration server hands out (the promotional picture and the
// more-games tiles of the publisher's other games) and the game's own placeholder tile.
// Run once by hand when the art changes; the PNG and JPEG files are committed:
//   build/release/tools/config-art/hauler_config_art data
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Paints five pictures in memory and writes each to a file below the data folder given on the
// command line. A draw function makes a Canvas, lays shapes and text on it from back to front and
// ends with save. All painting goes through Canvas::blend, which mixes a colour over what is
// already there, so the order of calls is the stacking order. main starts the font and image
// libraries before the first picture, and the first failure ends the run.
struct Rgba {
  float r, g, b, a = 1;
};
// Colour is 0xRRGGBB and alpha comes separately: 0xffd23a gives r 1, g 210/255 = 0.82, b 58/255 =
// 0.23.
Rgba hex(std::uint32_t v, float a = 1) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}
Rgba mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// A picture in straight-alpha float colour; shapes are given by signed distance functions
// (negative inside), which gives smooth edges for free.
class Canvas {
 public:
  // Starts fully transparent, so pixels that nothing covers stay see-through in a PNG.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Rgba{0, 0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }

  void blend(int x, int y, Rgba c, float coverage) {
    // Shapes may hang over the edge; whatever falls outside is dropped here.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgba& d = px_[static_cast<std::size_t>(y * w_ + x)];
    const float a = c.a * std::clamp(coverage, 0.0f, 1.0f);
    const float out = a + d.a * (1 - a);
    // Clear over clear has no colour to work out, and going on would divide by zero.
    if (out <= 0) return;
    // Colours are weighted by alpha, then divided by the new alpha to keep them straight.
    // Half-covering black on opaque white gives 0.5 grey with alpha 1; on a clear pixel the new
    // colour stays pure, so soft edges get no dark fringe.
    d = {(c.r * a + d.r * d.a * (1 - a)) / out, (c.g * a + d.g * d.a * (1 - a)) / out,
         (c.b * a + d.b * d.a * (1 - a)) / out, out};
  }
  void verticalGradient(Rgba top, Rgba bottom, int y0 = 0, int y1 = -1) {
    // A negative y1 means down to the bottom row. y1 itself is not painted, so the last row stops
    // just short of the bottom colour.
    if (y1 < 0) y1 = h_;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w_; ++x) blend(x, y, mix(top, bottom, static_cast<float>(y - y0) / (y1 - y0)), 1);
  }
  void shape(const std::function<float(float, float)>& sdf, Rgba c, float x0, float y0, float x1, float y1) {
    // Only the shape's bounds are scanned, widened by 2 pixels so that the soft edge and the
    // cut-off fractions are not lost.
    for (int y = std::max(0, static_cast<int>(y0) - 2); y < std::min(h_, static_cast<int>(y1) + 2); ++y)
      for (int x = std::max(0, static_cast<int>(x0) - 2); x < std::min(w_, static_cast<int>(x1) + 2); ++x)
        blend(x, y, c, 0.5f - sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
  }
  void roundedBox(float x, float y, float w, float h, float r, Rgba c) {
    shape(
        [=](float px, float py) {
          // Folds all four corners into one and measures from the box shrunk by r. r may be at
          // most half the shorter side; exactly half gives a pill. At the centre of a 54 by 54 box
          // with r 12, both values are -15 and the result is -15 - 12 = -27, the distance to the
          // sides.
          const float qx = std::abs(px - (x + w / 2)) - (w / 2 - r), qy = std::abs(py - (y + h / 2)) - (h / 2 - r);
          return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        c, x, y, x + w, y + h);
  }
  void circle(float cx, float cy, float r, Rgba c) {
    shape([=](float px, float py) { return std::hypot(px - cx, py - cy) - r; }, c, cx - r, cy - r, cx + r, cy + r);
  }
  /// A convex polygon given clockwise on screen.
  void polygon(const std::vector<std::pair<float, float>>& p, Rgba c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto [x, y] : p) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    shape(
        [&](float px, float py) {
          float d = -1e9f;
          for (std::size_t i = 0; i < p.size(); ++i) {
            const auto [ax, ay] = p[i];
            const auto [bx, by] = p[(i + 1) % p.size()];
            const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
            // Signed distance to the line through one edge; the largest over the edges decides, so
            // a point is inside only if it is inside them all. With y pointing down, clockwise
            // order makes the inside negative: 10 pixels below a top edge gives -10. The other
            // order would flip the signs.
            d = std::max(d, ((px - ax) * ey - (py - ay) * ex) / len);
          }
          return d;
        },
        c, x0, y0, x1, y1);
  }
  void wheel(float cx, float cy, float r) {
    // Largest disc first, as each smaller one covers the middle of the one before.
    circle(cx, cy, r, hex(0x1d1f24));
    circle(cx, cy, r * 0.55f, hex(0xb9c0c8));
    circle(cx, cy, r * 0.2f, hex(0x4a4f57));
  }
  /// Text centred on (cx, cy), with an outline and a soft drop shadow.
  void text(const std::string& font, int size, const std::string& s, float cx, float cy, Rgba fill, Rgba outline,
            int outlineWidth) {
    TTF_Font* f = TTF_OpenFont(font.c_str(), size);
    // A missing font ends the whole program, so no picture is saved without its lettering; those
    // saved earlier stay.
    if (!f) {
      std::fprintf(stderr, "cannot open font %s: %s\n", font.c_str(), TTF_GetError());
      std::exit(1);
    }
    // Draws the string once in white and uses only its alpha as coverage, so the colour and its
    // transparency come from `c`.
    auto layer = [&](Rgba c, int outlineW, float dx, float dy) {
      TTF_SetFontOutline(f, outlineW);
      SDL_Surface* raw = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
      // This format puts the bytes in the order r, g, b, a on every platform, so p[3] below is the
      // alpha.
      SDL_Surface* t = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
      const float left = cx - static_cast<float>(t->w) / 2 + dx, top = cy - static_cast<float>(t->h) / 2 + dy;
      for (int y = 0; y < t->h; ++y)
        for (int x = 0; x < t->w; ++x) {
          const auto* p = static_cast<const std::uint8_t*>(t->pixels) + y * t->pitch + x * 4;
          blend(static_cast<int>(left) + x, static_cast<int>(top) + y, c, p[3] / 255.0f);
        }
      SDL_FreeSurface(t);
    };
    // The shadow uses the outline's width, so it is as broad as the outlined letters, and drops by
    // 6% of the size: about 6 pixels at size 104.
    layer(hex(0x000000, 0.35f), outlineWidth, 0, static_cast<float>(size) * 0.06f);
    if (outlineWidth > 0) layer(outline, outlineWidth, 0, 0);
    layer(fill, 0, static_cast<float>(outlineWidth), static_cast<float>(outlineWidth));
    TTF_CloseFont(f);
  }

  bool save(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Rgba& c = px_[static_cast<std::size_t>(y * w_ + x)];
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        // Clamping comes first, as a value outside 0 to 1 would wrap round in a byte; 0.5 becomes
        // 128.
        p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
      }
    // Only a lower-case ".jpg" ending selects JPEG; any other name is written as PNG. JPEG keeps
    // no alpha, so such a picture should be painted edge to edge.
    const bool jpeg = path.ends_with(".jpg");
    const bool ok = (jpeg ? IMG_SaveJPG(s, path.c_str(), 88) : IMG_SavePNG(s, path.c_str())) == 0;
    SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return ok;
  }

 private:
  int w_, h_;
  // Row by row from the top: pixel (x, y) is at y * w_ + x.
  std::vector<Rgba> px_;
};

// Must stay above the two paths built from it, since globals in one file are initialised in order.
const std::string kFonts = "/usr/share/fonts/truetype/lato/";
const std::string kBlack = kFonts + "Lato-Black.ttf";
const std::string kBold = kFonts + "Lato-Bold.ttf";

// A long-haul truck seen from the side, facing right, its wheels on `ground`.
void truck(Canvas& c, float x, float ground, float s, Rgba cab, Rgba box) {
  // Offsets are for s = 1 and heights count up from `ground`, so the truck scales about its ground
  // line.
  c.roundedBox(x, ground - 150 * s, 430 * s, 118 * s, 10 * s, box);  // trailer
  c.roundedBox(x + 14 * s, ground - 138 * s, 402 * s, 10 * s, 4 * s, hex(0xffffff, 0.35f));
  c.roundedBox(x + 420 * s, ground - 54 * s, 60 * s, 14 * s, 4 * s, hex(0x2b2e33));   // coupling
  c.roundedBox(x + 450 * s, ground - 128 * s, 140 * s, 96 * s, 18 * s, cab);          // cab
  c.roundedBox(x + 452 * s, ground - 150 * s, 88 * s, 40 * s, 14 * s, cab);           // roof
  c.roundedBox(x + 528 * s, ground - 120 * s, 50 * s, 40 * s, 8 * s, hex(0x9fd8ff));  // window
  c.roundedBox(x + 574 * s, ground - 62 * s, 22 * s, 18 * s, 5 * s, hex(0xffe27a));   // lamp
  c.roundedBox(x + 470 * s, ground - 186 * s, 12 * s, 60 * s, 5 * s, hex(0x6b7079));  // exhaust
  // The radius equals the centre's height, so the tyres just touch `ground`. Drawn last, they
  // cover the lower edge of the body.
  for (float wx : {60.f, 130.f, 330.f, 400.f, 500.f}) c.wheel(x + wx * s, ground - 28 * s, 28 * s);
}

bool drawPromo(const std::string& path) {
  Canvas c(1024, 576);
  c.verticalGradient(hex(0x2b1b5a), hex(0xff8a3d), 0, 380);
  c.circle(760, 300, 90, hex(0xffd66b));
  // The halo has the sun's own colour, so it leaves the disc as it is and tints only the ring from
  // 90 to 130.
  c.circle(760, 300, 130, hex(0xffd66b, 0.18f));
  // Hills are whole circles centred at y 430; the road, painted next from y 380 down, hides their
  // lower parts.
  for (auto [x, r] : {std::pair{90.f, 210.f}, {330.f, 170.f}, {560.f, 230.f}, {900.f, 190.f}})
    c.circle(x, 430, r, hex(0x4b2d6b));
  c.verticalGradient(hex(0x3b3f46), hex(0x24262b), 380, 576);
  c.polygon({{0, 380}, {1024, 380}, {1024, 400}, {0, 400}}, hex(0xf2c14e));
  for (float x = 20; x < 1024; x += 120) c.roundedBox(x, 486, 70, 10, 4, hex(0xf4f4f4));
  truck(c, 60, 470, 1.0f, hex(0xe8412c), hex(0xf2f4f7));
  // Centred on the trailer, which spans x 60 to 490.
  c.text(kBlack, 58, "FREIGHT CO.", 275, 382, hex(0xe8412c), hex(0x000000), 0);
  c.roundedBox(28, 26, 110, 46, 23, hex(0xe8412c));
  c.text(kBlack, 26, "NEW", 83, 49, hex(0xffffff), hex(0x000000), 0);
  c.text(kBlack, 104, "FREIGHT RUN", 512, 110, hex(0xffd23a), hex(0x3a1a05), 6);
  c.text(kBold, 34, "Haul across 40 new routes", 512, 196, hex(0xffffff), hex(0x000000), 0);
  // The darker pill ends at y 556 and the lighter one at 550, which leaves a 6-pixel rim below the
  // button.
  c.roundedBox(716, 492, 270, 64, 32, hex(0x2f9e44));
  c.roundedBox(716, 488, 270, 62, 31, hex(0x40c057));
  c.text(kBlack, 34, "PLAY FREE", 851, 519, hex(0xffffff), hex(0x1e5e2a), 2);
  return c.save(path);
}

void tileFrame(Canvas& c, Rgba top, Rgba bottom) {
  // Covers the whole tile, so this has to run before anything else is drawn.
  c.verticalGradient(top, bottom);
  // The title band runs from y 196 to 256; the tiles centre their titles on its middle, 226.
  c.roundedBox(0, 196, 256, 60, 0, hex(0x000000, 0.45f));
}

bool drawBusRoute(const std::string& path) {
  Canvas c(256, 256);
  tileFrame(c, hex(0x63c5ff), hex(0x1c6fd1));
  c.roundedBox(-10, 150, 276, 46, 0, hex(0x3b3f46));
  c.roundedBox(24, 70, 208, 96, 16, hex(0xffc21a));
  for (float x : {38.f, 84.f, 130.f}) c.roundedBox(x, 84, 38, 34, 6, hex(0x9fd8ff));
  c.roundedBox(178, 84, 42, 64, 6, hex(0x9fd8ff));
  c.roundedBox(24, 130, 208, 8, 3, hex(0xe26a0a));
  // Centred on the bus's lower edge, 70 + 96 = 166, so half of each wheel shows below the body.
  for (float x : {70.f, 186.f}) c.wheel(x, 166, 20);
  c.text(kBlack, 30, "BUS ROUTE", 128, 226, hex(0xffffff), hex(0x000000), 0);
  return c.save(path);
}

bool drawFarmTractor(const std::string& path) {
  Canvas c(256, 256);
  tileFrame(c, hex(0xb8e986), hex(0x3f8f2a));
  c.circle(210, 46, 22, hex(0xfff3b0));
  c.roundedBox(60, 96, 72, 60, 10, hex(0xd62f2f));
  c.roundedBox(72, 106, 48, 34, 6, hex(0x9fd8ff));
  c.roundedBox(120, 122, 92, 40, 10, hex(0xd62f2f));
  c.roundedBox(176, 96, 10, 30, 4, hex(0x4a4f57));
  // The wheels differ in size but stand on nearly the same ground: 160 + 38 = 198 and 172 + 24 =
  // 196.
  c.wheel(92, 160, 38);
  c.wheel(190, 172, 24);
  c.text(kBlack, 28, "FARM TRACTOR", 128, 226, hex(0xffffff), hex(0x000000), 0);
  return c.save(path);
}

bool drawSnowPlough(const std::string& path) {
  Canvas c(256, 256);
  tileFrame(c, hex(0xdff3ff), hex(0x86b7e0));
  for (auto [x, y] : {std::pair{30.f, 40.f}, {90.f, 24.f}, {150.f, 52.f}, {220.f, 30.f}, {60.f, 80.f}, {200.f, 86.f}})
    c.circle(x, y, 4, hex(0xffffff));
  // Starts and ends 10 pixels outside the tile, which pushes most of the rounded corners out of
  // view.
  c.roundedBox(-10, 168, 276, 30, 12, hex(0xffffff));
  c.roundedBox(40, 92, 100, 70, 12, hex(0xff8c1a));
  c.roundedBox(100, 74, 70, 88, 12, hex(0xff8c1a));
  c.roundedBox(112, 86, 46, 32, 6, hex(0x9fd8ff));
  // The blade's corners must stay clockwise and convex for polygon.
  c.polygon({{176, 104}, {226, 128}, {226, 178}, {176, 170}}, hex(0x8a939e));
  for (float x : {70.f, 144.f}) c.wheel(x, 166, 20);
  c.text(kBlack, 28, "SNOW PLOUGH", 128, 226, hex(0xffffff), hex(0x000000), 0);
  return c.save(path);
}

// Ours: shown on a tile until, or unless, a downloaded picture replaces it.
bool drawPlaceholder(const std::string& path) {
  Canvas c(256, 256);
  c.verticalGradient(hex(0x2c3e66), hex(0x17223d));
  for (int i = 0; i < 4; ++i) {
    // Column is i % 2 and row is i / 2: i = 3 lands at (132, 102). The grid spans x 70 to 186,
    // centred on 128.
    const float x = 70 + static_cast<float>(i % 2) * 62, y = 40 + static_cast<float>(i / 2) * 62;
    c.roundedBox(x, y, 54, 54, 12, i == 0 ? hex(0xffc933) : hex(0xffffff, 0.85f));
  }
  c.text(kBlack, 30, "MORE GAMES", 128, 212, hex(0xffffff), hex(0x000000), 0);
  return c.save(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  const std::string data = argv[1];
  // TTF_Init reports success as 0, while IMG_Init returns the formats it started, so there 0 is
  // the failure.
  if (TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) return 1;
  const std::string images = data + "/config-server/ads2018/images/";
  // Stops at the first picture that fails; files already written stay. The target folders must
  // exist, as nothing here creates them.
  const bool ok = drawPromo(images + "promo_freight_run.png") && drawBusRoute(images + "mg_bus_route.png") &&
                  drawFarmTractor(images + "mg_farm_tractor.jpg") && drawSnowPlough(images + "mg_snow_plough.png") &&
                  drawPlaceholder(data + "/ui/more_games_placeholder.png");
  IMG_Quit();
  TTF_Quit();
  return ok ? 0 : 1;
}
