/*
 * Builds the two black images, caching a pointer to each row, then seeds the first disc through
 * those pointers.
 */
#include "field/cell_field.h"

#include "field/seed_disc.h"

namespace field {
namespace {

void CreateImage(platform::TBitmap& image, TRowTable& rows) {
  image.SetPixelFormat(platform::TPixelFormat::pf24bit);
  image.SetWidth(kFieldWidth);
  image.SetHeight(kFieldHeight);
  image.Canvas().Brush.Color = platform::clBlack;
  image.Canvas().FillRect({0, 0, kFieldWidth, kFieldHeight});
  for (int y = 0; y < kFieldHeight; ++y) rows[y] = image.ScanLine(y);
}

}  // namespace

void CreateImages(TCellField& field) {
  CreateImage(field.LifeBitmap, field.LifeRows);
  CreateImage(field.ScreenBitmap, field.ScreenRows);
}

void InitBuffers(TCellField& field, TRandomSource& random) {
  CreateImages(field);
  // Needs LifeRows filled first; offsets 0, 0 centre the disc at (200, 160).
  SeedDisc(field, random, 0, 0);
}

}  // namespace field
