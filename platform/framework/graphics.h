// Small value types shared by the images, the back surface and the backends.
#pragma once

#include <cstdint>

#include "simd/pixel_565.h"

namespace platform {

// A colour as the framework stores it: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 |
         static_cast<TColor>(blue) << 16;
}
constexpr std::uint8_t RedOf(TColor c) {
  return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(TColor c) {
  return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(TColor c) {
  return static_cast<std::uint8_t>(c >> 16);
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clBtnFace = RGB(0xF0, 0xF0, 0xF0);

// Right and bottom are exclusive, as in the framework's rectangles.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TBrush {
  TColor Color = RGB(255, 255, 255);
};

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  TColor Color = clBlack;
  int Size = 8;            // points
  std::uint8_t Style = 0;  // a set of TFontStyle bits

  bool Has(TFontStyle s) const { return (Style & static_cast<std::uint8_t>(s)) != 0; }
};

// 16-bit 5-6-5 pixel, the format of the full-screen back surface.
using simd::To565;

}  // namespace platform
