/*
 * Finds the system's bold sans-serif font and draws text with it as opaque 5-6-5 boxes. The
 * constructor settles the font path, or leaves it empty and closes SDL_ttf again. Draw has Render
 * produce the text's pixels, then copies the part that falls on the surface. Render keeps the last
 * result in cache_, so text repeated from frame to frame is neither laid out nor converted again.
 */
#include "platform/ttf/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

#include "simd/pixel_565.h"

namespace platform::ttf {
namespace {

// Windows lays fonts out at 96 dots per inch: 8 points are 11 pixels there, and the same here.
constexpr unsigned kDotsPerInch = 96;

struct TFontMatch {
  std::string path;
  bool bold = false;
};

// Returns an empty path when fontconfig has no configuration or finds no file. The configuration
// is loaded for this one search and destroyed at the end.
TFontMatch FindDefaultBoldSans() {
  TFontMatch match;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return match;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      int weight = 0;
      if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to the found pattern, so it is copied before that is destroyed.
        match.path = reinterpret_cast<const char*>(file);
      }
      if (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch) {
        // The match is only the nearest font, which may be lighter than asked for; Render then has
        // to add the boldness itself.
        match.bold = weight >= FC_WEIGHT_BOLD;
      }
      FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return match;
}

}  // namespace

// One rendered text with its key: the fields from text to brush must all match for the pixels to
// be used again. A width of 0 marks a rendering that failed.
struct TTrueTypeText::TRendered {
  std::string text;
  int size = 0;
  std::uint8_t style = 0;
  TColor color = 0;
  TColor brush = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;  // 5-6-5, the whole cell box
};

TTrueTypeText::TTrueTypeText() {
  if (TTF_Init() != 0) return;
  const TFontMatch match = FindDefaultBoldSans();
  if (match.path.empty()) {
    TTF_Quit();
    return;
  }
  // Make sure the face really opens before promising text.
  if (TTF_Font* probe = TTF_OpenFontDPI(match.path.c_str(), 8, kDotsPerInch, kDotsPerInch)) {
    TTF_CloseFont(probe);
    fontPath_ = match.path;
    faceIsBold_ = match.bold;
  } else {
    TTF_Quit();
  }
}

TTrueTypeText::~TTrueTypeText() {
  if (Available()) TTF_Quit();
}

bool TTrueTypeText::Render(std::string_view text, const TFont& font, TColor brushColor) {
  // A failed rendering is found here as well, so the same text is not tried again until another
  // one has replaced it.
  if (cache_ && cache_->text == text && cache_->size == font.Size && cache_->style == font.Style &&
      cache_->color == font.Color && cache_->brush == brushColor) {
    return cache_->width > 0;
  }
  auto rendered = std::make_unique<TRendered>();
  rendered->text = std::string(text);
  rendered->size = font.Size;
  rendered->style = font.Style;
  rendered->color = font.Color;
  rendered->brush = brushColor;
  TTF_Font* face =
      TTF_OpenFontDPI(fontPath_.c_str(), std::max(font.Size, 1), kDotsPerInch, kDotsPerInch);
  if (face) {
    int style = TTF_STYLE_NORMAL;
    // A face that is bold already would be thickened a second time by the synthetic style.
    if (font.Has(TFontStyle::fsBold) && !faceIsBold_) style |= TTF_STYLE_BOLD;
    if (font.Has(TFontStyle::fsItalic)) style |= TTF_STYLE_ITALIC;
    if (font.Has(TFontStyle::fsUnderline)) style |= TTF_STYLE_UNDERLINE;
    if (font.Has(TFontStyle::fsStrikeOut)) style |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(face, style);
    const SDL_Color fg{RedOf(font.Color), GreenOf(font.Color), BlueOf(font.Color), 255};
    const SDL_Color bg{RedOf(brushColor), GreenOf(brushColor), BlueOf(brushColor), 255};
    // SDL_ttf needs a zero-terminated string, which a string_view does not promise, so the copy is
    // passed. On failure width stays 0.
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Shaded(face, rendered->text.c_str(), fg, bg)) {
      // Shaded output is 8-bit with a palette running from the brush to the font colour.
      rendered->width = glyphs->w;
      rendered->height = glyphs->h;
      rendered->pixels.resize(static_cast<std::size_t>(glyphs->w) * glyphs->h);
      const SDL_Palette* palette = glyphs->format->palette;
      for (int row = 0; row < glyphs->h; ++row) {
        // Rows are pitch bytes apart, which can be more than the width, while the cached pixels
        // are packed without gaps.
        const auto* in = static_cast<const std::uint8_t*>(glyphs->pixels) + row * glyphs->pitch;
        for (int col = 0; col < glyphs->w; ++col) {
          const SDL_Color c = palette->colors[in[col]];
          rendered->pixels[static_cast<std::size_t>(row) * glyphs->w + col] = To565(c.r, c.g, c.b);
        }
      }
      SDL_FreeSurface(glyphs);
    }
    TTF_CloseFont(face);
  }
  // Stored even when nothing was rendered, replacing the former text.
  cache_ = std::move(rendered);
  return cache_->width > 0;
}

// Returns the area actually drawn, clipped to the surface, or an empty rectangle when nothing was.
TRect TTrueTypeText::Draw(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                          const TFont& font, TColor brushColor) {
  // Render comes last because it fills cache_, which everything below reads.
  if (!Available() || text.empty() || !Render(text, font, brushColor)) return {};
  // With x at -5 and a text 40 wide, left is 0 and right 35, and each row is read from its column
  // 5 on.
  const int left = std::max(x, 0);
  const int right = std::min(x + cache_->width, surface.Width);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + cache_->height, surface.Height);
  for (int row = top; row < bottom; ++row) {
    const std::uint16_t* in =
        cache_->pixels.data() + static_cast<std::size_t>(row - y) * cache_->width + (left - x);
    // Text starting at 700 on a surface 640 wide has left 700 and right 640; the count is then 0,
    // not -60.
    const int count = std::max(right - left, 0);
    // A surface with 32-bit pixels gets the cached 5-6-5 values widened, so one cache serves both
    // formats.
    if (surface.Xrgb != nullptr) {
      std::transform(in, in + count, surface.XrgbRow(row) + left, simd::WidenToXrgb);
    } else {
      std::copy(in, in + count, surface.Row(row) + left);
    }
  }
  return left < right && top < bottom ? TRect{left, top, right, bottom} : TRect{};
}

}  // namespace platform::ttf
