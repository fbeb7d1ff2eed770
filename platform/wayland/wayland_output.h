// One of the compositor's outputs: where it lies in the compositor's logical space, its size
// there and its scale, as wl_output and xdg-output describe it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/wayland/wayland_layout.h"

struct wl_output;
struct zxdg_output_v1;
struct zxdg_output_manager_v1;

namespace platform::wayland {

class TWaylandOutput {
 public:
  // Binds the output global `name` at `version` (2 or later); `changed` runs whenever the
  // compositor has sent a full description (each wl_output.done).
  TWaylandOutput(wl_output* output, std::uint32_t name, std::uint32_t version,
                 std::function<void(TWaylandOutput&)> changed);
  ~TWaylandOutput();
  TWaylandOutput(const TWaylandOutput&) = delete;
  TWaylandOutput& operator=(const TWaylandOutput&) = delete;

  // The logical position and size from xdg-output, where the compositor offers it.
  void DescribeWith(zxdg_output_manager_v1* manager);

  wl_output* Output() const { return output_; }
  std::uint32_t GlobalName() const { return globalName_; }
  const std::string& Name() const { return name_; }
  // Whether the compositor has described it at least once.
  bool Described() const { return described_; }
  // In the compositor's logical coordinates; without xdg-output, the mode divided by the scale.
  TOutputArea Area() const;
  int Scale() const { return scale_; }

 private:
  struct TListeners;

  wl_output* output_;
  std::uint32_t globalName_;
  std::uint32_t version_;
  std::function<void(TWaylandOutput&)> changed_;
  zxdg_output_v1* xdgOutput_ = nullptr;
  std::string name_;
  int x_ = 0;  // wl_output.geometry: the position in the compositor's space
  int y_ = 0;
  int modeWidth_ = 0;
  int modeHeight_ = 0;
  int scale_ = 1;
  bool logical_ = false;  // xdg-output has given the logical area
  TOutputArea logicalArea_;
  bool described_ = false;
};

}  // namespace platform::wayland
