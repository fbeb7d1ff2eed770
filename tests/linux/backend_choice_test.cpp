// The Linux saver's choice of backend over the environment's variables, empty values among them.
#include "platform/linux/backend_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the enum's own
// namespace, outside the unnamed one below; a failed comparison then shows a backend's name.
void PrintTo(TLinuxBackend backend, std::ostream* out) {
  // Indexed by the enumerator's value: the names must keep the enum's order, and an enumerator
  // without a name here would read past the array.
  constexpr const char* kNames[] = {"LockerWindow", "Wayland", "X11FullScreen", "SdlDriver",
                                    "None"};
  *out << kNames[static_cast<int>(backend)];
}

namespace {

using TEnvironment = std::map<std::string, std::string>;

// Stands in for the process environment, which stays untouched: a name missing from the map gives
// null, as getenv does, while one set to an empty value gives a pointer to an empty string. The
// pointers belong to `environment`, which outlives the call.
TBackendChoice ChooseIn(const TEnvironment& environment) {
  return ChooseLinuxBackend([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found != environment.end() ? found->second.c_str() : nullptr;
  });
}

struct TCase {
  const char* What;
  TEnvironment Environment;
  TLinuxBackend Backend;
  // Compared whole for LockerWindow, searched for within the refusal for None, and not looked at
  // for the other backends.
  const char* Detail;  // the locker's window, or a piece of the refusal
  // Compared in every case, so a case that leaves it out asserts that there is no fallback.
  bool FallBackToX11 = false;
};

// The cases pin down precedence: a locker's window wins over DISPLAY, and Wayland over DISPLAY,
// with X11 as its fallback. SDL_VIDEODRIVER=x11 turns that last choice round only where DISPLAY is
// there: with wayland-0 alone the choice stays Wayland, without a fallback.
TEST(BackendChoice, FollowsTheEnvironmentWithEmptyValuesUnset) {
  const TCase cases[] = {
      {"a locker's window",
       {{"XSCREENSAVER_WINDOW", "0x400001"}, {"DISPLAY", ":0"}},
       TLinuxBackend::LockerWindow,
       "0x400001"},
      {"a locker's window that the locker backend will refuse",
       {{"XSCREENSAVER_WINDOW", "junk"}},
       TLinuxBackend::LockerWindow,
       "junk"},
      {"an empty locker's window",
       {{"XSCREENSAVER_WINDOW", ""}, {"DISPLAY", ":0"}},
       TLinuxBackend::X11FullScreen,
       ""},
      {"an X display", {{"DISPLAY", ":0"}}, TLinuxBackend::X11FullScreen, ""},
      {"a Wayland session with Xwayland",
       {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       TLinuxBackend::Wayland,
       "",
       true},
      {"a Wayland session with Xwayland, SDL asked for Wayland",
       {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"SDL_VIDEODRIVER", "wayland"}},
       TLinuxBackend::Wayland,
       "",
       true},
      {"Xwayland, as SDL is asked for X11",
       {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"SDL_VIDEODRIVER", "x11"}},
       TLinuxBackend::X11FullScreen,
       ""},
      {"X11 asked for with no X display",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"SDL_VIDEODRIVER", "x11"}},
       TLinuxBackend::Wayland,
       ""},
      {"Wayland alone", {{"WAYLAND_DISPLAY", "wayland-0"}}, TLinuxBackend::Wayland, ""},
      {"Wayland and an empty DISPLAY",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}},
       TLinuxBackend::Wayland,
       ""},
      {"another SDL driver",
       {{"SDL_VIDEODRIVER", "kmsdrm"}, {"WAYLAND_DISPLAY", ""}},
       TLinuxBackend::SdlDriver,
       ""},
      {"nothing", {}, TLinuxBackend::None, "no display to run on"},
      {"every variable empty",
       {{"XSCREENSAVER_WINDOW", ""},
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"SDL_VIDEODRIVER", ""}},
       TLinuxBackend::None,
       "no display to run on"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TBackendChoice choice = ChooseIn(c.Environment);
    EXPECT_EQ(choice.Backend, c.Backend);
    EXPECT_EQ(choice.FallBackToX11, c.FallBackToX11);
    if (c.Backend == TLinuxBackend::LockerWindow) {
      EXPECT_EQ(choice.LockerWindow, c.Detail);
    }
    // A substring is enough, so the refusal may say more around it; on failure the whole text is
    // printed.
    if (c.Backend == TLinuxBackend::None) {
      EXPECT_NE(choice.Refusal.find(c.Detail), std::string::npos) << choice.Refusal;
    }
  }
}

}  // namespace
}  // namespace platform
