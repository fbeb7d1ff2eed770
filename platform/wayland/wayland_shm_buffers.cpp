/*
 * Makes pixel buffers in memory shared with the compositor and lends them out in turn. The ring
 * creates buffers as needed, up to kMostBuffers, and Free hands out one that is not busy. The
 * compositor's release event clears a buffer's busy mark, which makes it available again.
 */
#include "platform/wayland/wayland_shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/framework/errors.h"

namespace platform::wayland {
namespace {

// Reads errno, so it must be called straight after the failed call, before anything else can
// change it.
std::string Failure(const char* what, const char* call) {
  return std::string("cannot make ") + what + " (" + call + ": " + std::strerror(errno) + ")";
}

// Closes the descriptor when the buffer is made: the pool keeps what it needs.
struct TFileCloser {
  int fd;
  ~TFileCloser() { close(fd); }
};

}  // namespace

TShmBuffer::TShmBuffer(wl_shm* shm, int width, int height, std::uint32_t format, int bytesPerPixel,
                       int pictureWidth, int pictureHeight)
    : pitch_(static_cast<std::ptrdiff_t>(width) * bytesPerPixel),
      damage_(pictureWidth, pictureHeight) {
  // At 1920 by 1080 with 4 bytes a pixel, the pitch is 7680 and the size 8294400 bytes.
  bytes_ = static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height);
  // Anonymous memory of this process alone, handed to the compositor by its descriptor.
  const int fd = memfd_create("quorvane-frame", MFD_CLOEXEC);
  if (fd < 0) throw EPlatformError(Failure("a frame buffer", "memfd_create"));
  const TFileCloser closer{fd};
  // A new memfd is empty; without this, touching the mapping would raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
    throw EPlatformError(Failure("a frame buffer", "ftruncate"));
  }
  // Shared, so that what is drawn here reaches the compositor; private pages would keep it in this
  // process.
  memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    throw EPlatformError(Failure("a frame buffer", "mmap"));
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes_));
  buffer_ =
      wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<std::int32_t>(pitch_), format);
  // The buffer keeps the pool's memory alive, so the pool object can go at once.
  wl_shm_pool_destroy(pool);
  static constexpr wl_buffer_listener kListener{Released};
  // The listener holds this object's address, so the buffer must not move in memory; the ring
  // keeps each behind a unique_ptr.
  wl_buffer_add_listener(buffer_, &kListener, this);
}

TShmBuffer::~TShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (memory_ != nullptr) munmap(memory_, bytes_);
}

void TShmBuffer::Released(void* data, wl_buffer*) {
  static_cast<TShmBuffer*>(data)->busy_ = false;
}

TShmBufferRing::TShmBufferRing(wl_shm* shm, int width, int height, std::uint32_t format,
                               int bytesPerPixel, int pictureWidth, int pictureHeight)
    : shm_(shm),
      width_(width),
      height_(height),
      format_(format),
      bytesPerPixel_(bytesPerPixel),
      pictureWidth_(pictureWidth),
      pictureHeight_(pictureHeight) {}

// Takes the first idle buffer and grows the ring only when all are busy. Null means that the
// compositor holds every one allowed. Nothing is marked busy here, so a second call can return the
// same buffer.
TShmBuffer* TShmBufferRing::Free() {
  for (const auto& buffer : buffers_) {
    if (!buffer->Busy()) return buffer.get();
  }
  if (buffers_.size() == kMostBuffers) return nullptr;
  buffers_.push_back(std::make_unique<TShmBuffer>(shm_, width_, height_, format_, bytesPerPixel_,
                                                  pictureWidth_, pictureHeight_));
  return buffers_.back().get();
}

}  // namespace platform::wayland
