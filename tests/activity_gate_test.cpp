// The focus and the screen's visibility combined into one activation.
#include "platform/contract/activity_gate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::TActivityGate;
using Kind = platform::TEvent::Kind;

struct Step {
  bool focus;  // true: a focus change, false: a visibility change
  bool value;
  std::optional<Kind> posted;
};

TEST(ActivityGateTest, PostsOnlyWhenFocusAndVisibilityTogetherChange) {
  const std::vector<std::vector<Step>> cases = {
      // Blanked, then shown again.
      {{false, false, Kind::Deactivate}, {false, true, Kind::Activate}},
      // Focus gained while blanked starts nothing; the screen shown again does.
      {{true, false, Kind::Deactivate},
       {false, false, std::nullopt},
       {true, true, std::nullopt},
       {false, true, Kind::Activate}},
      // Shown again while another window has the focus starts nothing.
      {{false, false, Kind::Deactivate},
       {true, false, std::nullopt},
       {false, true, std::nullopt},
       {true, true, Kind::Activate}},
      // Repeated reports change nothing.
      {{false, true, std::nullopt}, {true, true, std::nullopt}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    TActivityGate gate;
    for (std::size_t s = 0; s < cases[c].size(); ++s) {
      const Step& step = cases[c][s];
      const auto posted = step.focus ? gate.SetFocused(step.value) : gate.SetVisible(step.value);
      EXPECT_EQ(posted, step.posted) << "case " << c << ", step " << s;
    }
  }
}

}  // namespace
