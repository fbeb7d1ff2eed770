// The windows that cover the monitors without the picture, on a real X server (Xvfb, see
// ../sdl/run_on_xvfb.sh): where they are and what they show, what the events over them mean to
// the saver, and that nothing of them is left once they end.
#include "platform/x11/x11_cover_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Last: its macros (None, KeyPress ...) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform::x11 {
namespace {

class X11CoverWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "run under run_on_xvfb.sh";
    const int screen = DefaultScreen(display_);
    picture_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 100, 100, 0, 0,
                                   WhitePixel(display_, screen));
    XMapWindow(display_, picture_);
    XSync(display_, False);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // The top-level windows other than the picture's, bottom first.
  std::vector<::Window> CoverIds() {
    std::vector<::Window> covers;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      if (children[i] != picture_) covers.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return covers;
  }

  std::vector<XWindowAttributes> Covers() {
    std::vector<XWindowAttributes> covers;
    for (const ::Window window : CoverIds()) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(display_, window, &attributes)) covers.push_back(attributes);
    }
    return covers;
  }

  XEvent KeyOn(::Window window, KeySym keysym, unsigned state = 0) const {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.keycode = XKeysymToKeycode(display_, keysym);
    event.xkey.state = state;
    event.xkey.x_root = 1;
    event.xkey.y_root = 2;
    return event;
  }

  ::Display* display_ = nullptr;
  ::Window picture_ = 0;
};

TEST_F(X11CoverWindowsTest, CoverEachAreaInBlackAndGoWithNothingLeft) {
  {
    const TX11CoverWindows covers(TX11Window{display_, picture_},
                                  {{100, 0, 400, 300}, {500, 200, 1024, 768}});
    XSync(display_, False);
    const std::vector<XWindowAttributes> shown = Covers();
    ASSERT_EQ(shown.size(), 2U);
    const std::vector<TRect> expected{{100, 0, 400, 300}, {500, 200, 1024, 768}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const XWindowAttributes& a = shown[i];
      EXPECT_EQ((TRect{a.x, a.y, a.x + a.width, a.y + a.height}), expected[i]);
      EXPECT_EQ(a.map_state, IsViewable);
      EXPECT_TRUE(a.override_redirect);
      XImage* image = XGetImage(display_, DefaultRootWindow(display_), a.x + a.width / 2,
                                a.y + a.height / 2, 1, 1, AllPlanes, ZPixmap);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(XGetPixel(image, 0, 0), BlackPixel(display_, DefaultScreen(display_)));
      XDestroyImage(image);
    }
  }
  XSync(display_, False);
  EXPECT_TRUE(Covers().empty());
}

// As monitors come, go and move: every area covered, nothing else, and the picture's window above
// any cover (a monitor may overlap the picture's).
TEST_F(X11CoverWindowsTest, FollowTheMonitorsAsTheyComeAndGo) {
  TX11CoverWindows covers(TX11Window{display_, picture_}, {{100, 0, 400, 300}});
  const auto areas = [this] {
    XSync(display_, False);
    std::vector<TRect> shown;
    for (const XWindowAttributes& a : Covers()) {
      EXPECT_EQ(a.map_state, IsViewable);
      shown.push_back({a.x, a.y, a.x + a.width, a.y + a.height});
    }
    return shown;
  };
  const auto pictureOnTop = [this] {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    const bool onTop = count > 0 && children[count - 1] == picture_;
    if (children != nullptr) XFree(children);
    return onTop;
  };
  const std::vector<TRect> two{{0, 0, 50, 100}, {500, 200, 1024, 768}};
  covers.Cover(two);
  EXPECT_EQ(areas(), two);
  EXPECT_TRUE(pictureOnTop());
  covers.Cover({{500, 200, 1024, 768}, {0, 0, 0, 10}});  // an empty area is no monitor
  EXPECT_EQ(areas(), (std::vector<TRect>{{500, 200, 1024, 768}}));
  EXPECT_FALSE(covers.Empty());
  covers.Cover({});
  EXPECT_TRUE(areas().empty());
  EXPECT_TRUE(covers.Empty());
  covers.Cover({{10, 10, 20, 20}});
  EXPECT_EQ(areas(), (std::vector<TRect>{{10, 10, 20, 20}}));
}

TEST_F(X11CoverWindowsTest, KeysAndMovesOverACoverReachTheSaverAndNothingElseDoes) {
  const TX11CoverWindows covers(TX11Window{display_, picture_}, {{100, 0, 400, 300}});
  XSync(display_, False);
  const std::vector<::Window> shown = CoverIds();
  ASSERT_EQ(shown.size(), 1U);
  const ::Window cover = shown[0];

  const struct {
    KeySym keysym;
    unsigned state;
    char32_t key;  // 0: means nothing
  } keys[] = {
      {XK_q, 0, U'q'},
      {XK_Return, 0, U'\r'},
      {XK_Escape, 0, 0x1B},
      {XK_c, ControlMask, 0x03},
      {XK_Shift_L, 0, 0},
      // As over the picture's window (the shared rule, sdl_input_test.cpp): text where the key
      // types a printable character, else the control characters of Enter, Esc, Backspace, Tab
      // and Ctrl with a letter, and nothing for any other key.
      {XK_q, ShiftMask, U'Q'},
      {XK_c, ControlMask | ShiftMask, 0x03},
      {XK_Tab, 0, U'\t'},
      {XK_Tab, ShiftMask, U'\t'},
      {XK_BackSpace, 0, 0x08},
      {XK_KP_Enter, 0, U'\r'},
      {XK_Control_L, 0, 0},
      {XK_F1, 0, 0},
      {XK_Left, 0, 0},
      {XK_Delete, 0, 0},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(testing::Message() << "keysym " << k.keysym << ", state " << k.state);
    const XEvent event = KeyOn(cover, k.keysym, k.state);
    const std::optional<TCoverInput> input = covers.Translate(event);
    if (k.key == 0) {
      EXPECT_FALSE(input);
    } else {
      ASSERT_TRUE(input);
      EXPECT_EQ(input->What, TCoverInput::Kind::Key);
      EXPECT_EQ(input->Key, k.key);
    }
    EXPECT_FALSE(covers.Translate(KeyOn(picture_, k.keysym, k.state)));
  }

  for (const int type : {MotionNotify, EnterNotify}) {
    XEvent event{};
    event.type = type;
    event.xany.window = cover;
    if (type == MotionNotify) {
      event.xmotion.x_root = 250;
      event.xmotion.y_root = 40;
    } else {
      event.xcrossing.x_root = 250;
      event.xcrossing.y_root = 40;
    }
    const std::optional<TCoverInput> input = covers.Translate(event);
    ASSERT_TRUE(input) << type;
    EXPECT_EQ(input->What, TCoverInput::Kind::Move);
    EXPECT_EQ(input->ScreenX, 250);
    EXPECT_EQ(input->ScreenY, 40);
    event.xany.window = picture_;
    EXPECT_FALSE(covers.Translate(event)) << type;
  }
}

}  // namespace
}  // namespace platform::x11
