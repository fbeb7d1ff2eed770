/*
 * Builds, fills, compares and measures the cell fields and screenshots that the tests work on. A
 * field comes from MakeField, which creates its images; the drawing, counting and copying helpers
 * then reach the cells through LifeCell or the row tables, so they need those images to exist. The
 * random fills repeat exactly for a given seed. Screenshots only view pixels owned elsewhere, and
 * the box helpers scan them.
 */
#include "testkit.h"

#include <algorithm>
#include <cstring>

namespace testkit {
namespace {

// xorshift32: independent of the saver's own random source.
std::uint32_t Next(std::uint32_t& s) {
  // A state of 0 would stay 0 for ever, which is why the callers set the lowest bit of their seed.
  // Seeds 6 and 7 therefore give the same sequence.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

}  // namespace

std::unique_ptr<field::TCellField> MakeField() {
  auto f = std::make_unique<field::TCellField>();
  f->CellChannel = 1;
  f->Kernels = simd::BestKernelSet();  // as the saver's form chooses them
  field::CreateImages(*f);
  return f;
}

void Draw(field::TCellField& f, int x, int y, std::initializer_list<std::string_view> rows) {
  int dy = 0;
  for (std::string_view row : rows) {
    for (std::size_t dx = 0; dx < row.size(); ++dx) {
      // Dead characters are written too, so a pattern erases live cells beneath it.
      f.LifeCell(x + static_cast<int>(dx), y + dy) = row[dx] == '#' ? 200 : 0;
    }
    ++dy;
  }
}

bool Alive(field::TCellField& f, int x, int y) {
  return f.LifeCell(x, y) == 200;
}

int LiveCells(field::TCellField& f) {
  int n = 0;
  for (int y = 0; y < field::kFieldHeight; ++y) {
    for (int x = 0; x < field::kFieldWidth; ++x) n += Alive(f, x, y) ? 1 : 0;
  }
  return n;
}

void FillRandom(field::TCellField& f, std::uint32_t seed, int percent) {
  std::uint32_t s = seed | 1u;
  // Only the interior is written; border cells keep what they held.
  for (int y = 5; y <= 295; ++y) {
    for (int x = 5; x <= 394; ++x) {
      f.LifeCell(x, y) = static_cast<int>(Next(s) % 100) < percent ? 200 : 0;
    }
  }
}

void FillBlockRich(field::TCellField& f, std::uint32_t seed) {
  std::uint32_t s = seed | 1u;
  // The noise goes first because FillRandom also writes dead cells and would wipe out blocks drawn
  // earlier.
  FillRandom(f, seed, 3);
  for (int i = 0; i < 1500; ++i) {
    // Blocks land on a coarse grid so that many of them touch, some at the interior's edges.
    const int x = 4 + static_cast<int>(Next(s) % 130) * 3;
    const int y = 4 + static_cast<int>(Next(s) % 97) * 3;
    if (x + 1 <= 395 && y + 1 <= 296) Draw(f, x, y, {"##", "##"});
  }
}

bool SameImages(field::TCellField& a, field::TCellField& b) {
  for (int y = 0; y < field::kFieldHeight; ++y) {
    // 1200 bytes are 400 pixels of three bytes. Going through the row tables compares pixels
    // wherever the rows lie in memory.
    if (std::memcmp(a.LifeRows[y], b.LifeRows[y], 1200) != 0) return false;
    if (std::memcmp(a.ScreenRows[y], b.ScreenRows[y], 1200) != 0) return false;
  }
  return true;
}

void CopyImages(field::TCellField& from, field::TCellField& to) {
  for (int y = 0; y < field::kFieldHeight; ++y) {
    // Copies the pixels and leaves the row pointers alone, so the two fields stay independent.
    std::memcpy(to.LifeRows[y], from.LifeRows[y], 1200);
    std::memcpy(to.ScreenRows[y], from.ScreenRows[y], 1200);
  }
}

// Keeps a pointer, not a copy: later drawing shows through, and the memory must outlive the
// screenshot.
Screenshot::Screenshot(const platform::TSurfaceMemory& surface)
    : pixels_(surface.Pixels),
      pitch_(surface.Pitch),
      width_(surface.Width),
      height_(surface.Height) {}

// A width of 0 gives no rows instead of a division by zero.
Screenshot::Screenshot(const std::vector<std::uint16_t>& screen, int width)
    : pixels_(screen.data()),
      pitch_(width),
      width_(width),
      height_(width > 0 ? static_cast<int>(screen.size()) / width : 0) {}

Box Differing(const Screenshot& shot, std::uint16_t background, int rowsFrom, int rowsTo) {
  if (rowsTo < 0) rowsTo = shot.Height();
  Box box;
  for (int y = rowsFrom; y < rowsTo; ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      if (shot.At(x, y) == background) continue;
      // The first differing pixel sets all four edges, since the box starts inside out; if none
      // differs it stays empty.
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// A default, empty box has its top below its bottom, so the loop never runs and the count is 0.
int CountInBox(const Screenshot& shot, const Box& box, std::uint16_t colour) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) n += shot.At(x, y) == colour ? 1 : 0;
  }
  return n;
}

}  // namespace testkit
