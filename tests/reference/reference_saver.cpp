/*
 * Computes the Life field, its glow and the finished frame one cell or pixel at a time. StepLife
 * sometimes seeds a random disc, then scans LifeRows into ScreenRows and copies the result back as
 * the new generation. ApplyGlow reuses ScreenRows for the visible picture, starting from a fresh
 * copy of LifeRows, so it must follow the step whose picture it shows. ComposeFrame doubles a
 * picture onto the display's surface and writes the credit line over it.
 */
#include "reference/reference_saver.h"

#include "render/present_frame.h"

namespace reference {
namespace {

// The value of a live cell; a dead one is 0. Neighbour sums are therefore multiples of 200.
constexpr std::uint8_t L = 200;

// Gives a writable reference to the cell's byte within its three-byte pixel, with no bounds check:
// callers keep x and y inside the field.
std::uint8_t& LifeCell(field::TCellField& f, int x, int y) {
  return f.LifeRows[y][x * 3 + f.CellChannel];
}
std::uint8_t& ScreenCell(field::TCellField& f, int x, int y) {
  return f.ScreenRows[y][x * 3 + f.CellChannel];
}

// Does the window with top-left cell (x, y) read exactly as `pattern` (rows of four)?
template <int Rows>
bool WindowReads(field::TCellField& f, int x, int y, const std::uint8_t (&pattern)[Rows][4]) {
  for (int row = 0; row < Rows; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (LifeCell(f, x + col, y + row) != pattern[row][col]) return false;
    }
  }
  return true;
}

// Removes still 2 x 2 blocks from LifeRows while it scans, so later windows and sums see them gone
// and the order of the scan is part of the result. New states go to ScreenRows, which keeps the
// old generation readable. Windows reach three cells right and down, to column 397 and row 298.
void ScanWithBlockRemoval(field::TCellField& f) {
  const std::uint8_t testA[4][4] = {{0, 0, 0, 0}, {0, L, L, 0}, {0, L, L, 0}, {0, 0, 0, 0}};
  // Has no row above the block, so it catches blocks that test A missed because of a live cell
  // just above them. By then the row above has already been summed with the block in place.
  const std::uint8_t testB[3][4] = {{0, L, L, 0}, {0, L, L, 0}, {0, 0, 0, 0}};
  for (int y = 5; y <= 295; ++y) {
    for (int x = 5; x <= 394; ++x) {
      // a. Block test A.
      if (WindowReads(f, x, y, testA)) {
        LifeCell(f, x + 1, y + 1) = 0;
        LifeCell(f, x + 1, y + 2) = 0;
        LifeCell(f, x + 2, y + 1) = 0;
        LifeCell(f, x + 2, y + 2) = 0;
      }
      // b. Block test B, on the field as test A left it.
      if (WindowReads(f, x, y, testB)) {
        LifeCell(f, x + 1, y) = 0;
        LifeCell(f, x + 1, y + 1) = 0;
        LifeCell(f, x + 2, y) = 0;
        LifeCell(f, x + 2, y + 1) = 0;
      }
      // c. Neighbour sum, the cell itself not counted.
      std::uint32_t s = 0;
      s += LifeCell(f, x - 1, y - 1);
      s += LifeCell(f, x, y - 1);
      s += LifeCell(f, x + 1, y - 1);
      s += LifeCell(f, x - 1, y);
      s += LifeCell(f, x + 1, y);
      s += LifeCell(f, x - 1, y + 1);
      s += LifeCell(f, x, y + 1);
      s += LifeCell(f, x + 1, y + 1);
      // d. Rule, its cases one branch each as the rule lists them.
      if (s <= 200) {  // NOLINT(bugprone-branch-clone)
        ScreenCell(f, x, y) = 0;
      } else if (s == 400) {
        // Two live neighbours leave the cell as it is; three, below, make it live whatever it was.
        ScreenCell(f, x, y) = LifeCell(f, x, y);
      } else if (s == 600) {
        ScreenCell(f, x, y) = 200;
      } else if (s >= 800) {
        // With cells of 0 and 200 the four branches cover every sum. Any other cell value could
        // give a sum such as 300, which writes nothing, and the old byte in ScreenRows would be
        // copied into the field.
        ScreenCell(f, x, y) = 0;
      }
    }
  }
}

}  // namespace

void SeedDisc(field::TCellField& f, field::TRandomSource& random, std::int32_t dx,
              std::int32_t dy) {
  for (std::int32_t y = dy + 80; y <= dy + 240; ++y) {
    for (std::int32_t x = dx + 120; x <= dx + 280; ++x) {
      std::uint8_t v = LifeCell(f, x, y);
      const std::int32_t ex = x - dx - 200;
      const std::int32_t ey = y - dy - 160;
      // The disc has radius 80 around (dx + 200, dy + 160), its edge excluded as 80 * 80 = 6400. A
      // number is drawn just for dead cells inside it, so the random sequence depends on the field
      // and on this row by row order.
      if (v == 0 && ex * ex + ey * ey < 6400) {
        const std::uint32_t r = random.Random(2);
        v = static_cast<std::uint8_t>(r * 200);
      }
      LifeCell(f, x, y) = v;
    }
  }
}

void RuleAndCopyBack(field::TCellField& f) {
  ScanWithBlockRemoval(f);
  // Runs after the whole scan, since copying earlier would mix new cells into the sums of the old
  // generation.
  for (int y = 5; y <= 295; ++y) {
    for (int x = 5; x <= 394; ++x) LifeCell(f, x, y) = ScreenCell(f, x, y);
  }
}

void StepLife(field::TCellField& f, field::TRandomSource& random, TWarmUp& warmUp) {
  // The test comes before the count: the exit is armed in the twelfth step. (No test runs the
  // 2^31 steps that would overflow the count.)
  if (warmUp.FrameCount > 10) warmUp.ExitArmed = true;
  warmUp.FrameCount = warmUp.FrameCount + 1;
  if (random.Random(20) == 0) {
    // dy is drawn before dx, and swapping them would give other discs from the same seed. With dy
    // from -55 to 54 and dx from -110 to 109, the seeded square stays within rows 25 to 294 and
    // columns 10 to 389.
    const std::int32_t dy = static_cast<std::int32_t>(random.Random(110)) - 55;
    const std::int32_t dx = static_cast<std::int32_t>(random.Random(220)) - 110;
    SeedDisc(f, random, dx, dy);
  }
  RuleAndCopyBack(f);
}

void ApplyGlow(field::TCellField& f) {
  for (int y = 0; y < 300; ++y) {
    for (int b = 0; b < 1200; ++b) f.ScreenRows[y][b] = f.LifeRows[y][b];
  }
  for (int y = 5; y <= 295; ++y) {
    for (int x = 2; x <= 396; ++x) {
      // Works in place: the two diagonal neighbours above already hold their glow, the two below
      // still hold plain cells. A lone live cell thus sums 200 + 56 + 56 = 312, which becomes 436
      // and then 87.
      unsigned v = ScreenCell(f, x, y);
      v += ScreenCell(f, x - 1, y - 1);
      v += ScreenCell(f, x + 1, y - 1);
      v += ScreenCell(f, x + 1, y + 1);
      v += ScreenCell(f, x - 1, y + 1);
      v = v * 14 / 10;
      // Limits the result to 250. Five neighbours at 250 would otherwise give 1750 / 5 = 350,
      // which does not fit in a byte.
      if (v > 1250) v = 1250;
      ScreenCell(f, x, y) = static_cast<std::uint8_t>(v / 5);
    }
  }
}

void ComposeFrame(platform::TDXDraw& display, const platform::TBitmap& picture) {
  const platform::TSurfaceMemory surface = display.Surface().MemoryForDirectWrites();
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Halving both coordinates shows each picture pixel as a two by two square. The bytes are in
      // the order blue, green, red.
      const std::uint8_t* pixel = picture.ScanLine(y / 2) + (x / 2) * 3;
      const unsigned red = pixel[2] >> 3;
      const unsigned green = pixel[1] >> 2;
      const unsigned blue = pixel[0] >> 3;
      surface.Row(y)[x] = static_cast<std::uint16_t>(red << 11 | green << 5 | blue);
    }
  }
  // The text comes after the pixels, which would otherwise cover it, and the canvas is released
  // once the line is drawn.
  platform::TSurfaceCanvas& canvas = display.Surface().Canvas();
  canvas.Brush.Color = platform::clBlack;
  canvas.Font.Color = render::kCreditColor;
  canvas.Font.Size = render::kCreditPoints;
  canvas.Font.Style = static_cast<std::uint8_t>(platform::TFontStyle::fsBold);
  canvas.TextOut(render::kCreditLeft, render::kCreditTop, render::kCreditText);
  canvas.Release();
}

}  // namespace reference
