// Small helpers shared by the tests: fields drawn from patterns or at random, counts and
// comparisons, and a whole saver on the offscreen backend.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/fire.h"
#include "field/cell_field.h"
#include "platform/application.h"
#include "platform/offscreen/offscreen_backend.h"

namespace testkit {

// Names a parameterised test after its case's `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& p) const {
    return p.param.name;
  }
};

// A field with both images created black, cells in the green byte.
std::unique_ptr<field::TCellField> MakeField();

// Draws a pattern with its top-left at (x, y): '#' alive, anything else dead.
void Draw(field::TCellField& f, int x, int y, std::initializer_list<std::string_view> rows);
bool Alive(field::TCellField& f, int x, int y);
int LiveCells(field::TCellField& f);

// Every interior cell alive with probability percent / 100, from a small private generator.
void FillRandom(field::TCellField& f, std::uint32_t seed, int percent);
// Scattered 2 x 2 blocks, many touching each other or the interior's edges, plus noise.
void FillBlockRich(field::TCellField& f, std::uint32_t seed);

// Byte-for-byte equality of both images.
bool SameImages(field::TCellField& a, field::TCellField& b);
void CopyImages(field::TCellField& from, field::TCellField& to);

// A complete saver on the offscreen backend, created as the program entry creates it.
struct OffscreenSaver {
  // `configure` runs on the backend before the form is created.
  explicit OffscreenSaver(
      bool withText = true,
      const std::function<void(platform::offscreen::TOffscreenBackend&)>& configure = {});
  platform::offscreen::TOffscreenBackend* backend;  // owned by app
  platform::TApplication app;
  app::TMForm* form = nullptr;

  // Takes the screen, as the first showing of the main window does.
  void Show() { app.ShowMainForm(); }
  void Tick() { form->MDXTimerTimer(&form->MDXTimer, 1); }
};

}  // namespace testkit
