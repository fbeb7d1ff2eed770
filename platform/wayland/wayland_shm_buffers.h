// Frames in shared memory for one surface: up to three buffers of one size and format, each
// drawn into only once the compositor has let go of it (its release), each with what it last
// showed, so that a frame draws into it only the tiles that changed since then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/picture/picture_damage.h"

struct wl_buffer;
struct wl_shm;

namespace platform::wayland {

// One buffer's memory, mapped in this process and shared with the compositor.
class TShmBuffer {
 public:
  // Width x height pixels of `format` (a wl_shm format of 2 or 4 bytes a pixel), zero-filled:
  // black in both. Raises EPlatformError naming the call that failed.
  TShmBuffer(wl_shm* shm, int width, int height, std::uint32_t format, int bytesPerPixel,
             int pictureWidth, int pictureHeight);
  ~TShmBuffer();
  TShmBuffer(const TShmBuffer&) = delete;
  TShmBuffer& operator=(const TShmBuffer&) = delete;

  wl_buffer* Buffer() const { return buffer_; }
  std::byte* Pixels() const { return static_cast<std::byte*>(memory_); }
  std::ptrdiff_t Pitch() const { return pitch_; }
  // Attached and not yet released by the compositor: not to be drawn into.
  bool Busy() const { return busy_; }
  void Attached() { busy_ = true; }
  // Whether it has ever been shown: until then all of it counts as changed.
  bool Shown() const { return shown_; }
  void MarkShown() { shown_ = true; }
  // The picture's tiles that changed since this buffer last showed it.
  picture::TPictureDamage& Damage() { return damage_; }

 private:
  static void Released(void* data, wl_buffer*);

  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  std::ptrdiff_t pitch_ = 0;
  bool busy_ = false;
  bool shown_ = false;
  picture::TPictureDamage damage_;
};

class TShmBufferRing {
 public:
  static constexpr std::size_t kMostBuffers = 3;

  // For buffers of width x height in `format`, holding a picture of pictureWidth x pictureHeight.
  TShmBufferRing(wl_shm* shm, int width, int height, std::uint32_t format, int bytesPerPixel,
                 int pictureWidth, int pictureHeight);

  // A buffer the compositor does not hold, made if fewer than kMostBuffers exist; none while it
  // holds them all.
  TShmBuffer* Free();

 private:
  wl_shm* shm_;
  int width_;
  int height_;
  std::uint32_t format_;
  int bytesPerPixel_;
  int pictureWidth_;
  int pictureHeight_;
  std::vector<std::unique_ptr<TShmBuffer>> buffers_;
};

}  // namespace platform::wayland
