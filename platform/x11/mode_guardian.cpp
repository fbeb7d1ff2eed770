#include "platform/x11/mode_guardian.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <memory>
#include <optional>

#include "platform/x11/x11_screen_setting.h"

namespace platform::x11 {
namespace {

constexpr unsigned char kArm = 'A';
constexpr unsigned char kTaken = 'T';
constexpr unsigned char kReleased = 'R';
constexpr unsigned char kArmed = 'a';
constexpr unsigned char kCannot = 'n';
// The guardian answers an arm within milliseconds; a saver that waited longer would only stall.
constexpr int kArmReplyTimeoutMs = 2000;

bool ReadByte(int socket, unsigned char& byte) {
  for (;;) {
    const ssize_t got = recv(socket, &byte, 1, 0);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;  // the saver's end is closed (or broken, which means the same)
  }
}

void Reply(int socket, unsigned char byte) {
  send(socket, &byte, 1, MSG_NOSIGNAL);
}

// Waits until the saver sends something or its end closes. Meanwhile the guardian's own X
// connection, where it has one, is read as its server sends: a server that goes away ends the
// guardian at once (TX11RandrScreen::Connect), not only once the saver has noticed it too.
void WaitForSaver(int socket, TX11RandrScreen* screen) {
  for (;;) {
    std::array<pollfd, 2> watched{{{socket, POLLIN, 0}, {-1, POLLIN, 0}}};
    if (screen) watched[1].fd = screen->Descriptor();
    if (poll(watched.data(), screen ? 2 : 1, -1) < 0 && errno != EINTR) return;
    if (watched[1].revents != 0) screen->ReadArrived();
    if (watched[0].revents != 0) return;
  }
}

// The guardian's whole life: it follows the saver's reports until the saver's end closes.
[[noreturn]] void Guard(int socket) {
  std::unique_ptr<TX11RandrScreen> screen;
  std::optional<TScreenSetting> former;
  std::optional<TScreenSetting> taken;
  unsigned width = 0;
  unsigned height = 0;
  unsigned char command = 0;
  for (;;) {
    WaitForSaver(socket, screen.get());
    if (!ReadByte(socket, command)) break;
    if (command == kArm) {
      unsigned char size[4] = {};
      for (unsigned char& byte : size) {
        if (!ReadByte(socket, byte)) _exit(0);
      }
      width = static_cast<unsigned>(size[0] << 8 | size[1]);
      height = static_cast<unsigned>(size[2] << 8 | size[3]);
      if (!screen) screen = TX11RandrScreen::Connect();
      former = screen ? screen->Read() : std::nullopt;
      taken.reset();
      Reply(socket, former ? kArmed : kCannot);
    } else if (command == kTaken && screen && former) {
      taken = screen->Read();
    } else if (command == kReleased) {
      former.reset();
      taken.reset();
      screen.reset();
    }
  }
  if (screen && former) {
    const std::optional<TScreenSetting> now = screen->Read();
    if (now) screen->Restore(RestorationOf(*former, taken, *now, width, height));
  }
  _exit(0);
}

// Runs in the forked process, which holds a copy of the saver's memory: only its own state is
// touched, and it ends with _exit so that none of the saver's clean-up runs twice.
[[noreturn]] void BecomeGuardian(int socket) {
  setsid();  // out of the saver's process group: a signal to the group does not reach it
  prctl(PR_SET_NAME, "quorvane-guard");
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  // Nothing of the saver's stays open here: a pipe held on its output would keep whoever reads
  // it waiting for the guardian too.
  if (dup2(socket, 3) < 0) _exit(1);
  close_range(4, ~0U, 0);
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (null > 3) close(null);
  }
  Guard(3);
}

}  // namespace

TModeGuardian::TModeGuardian() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t middle = fork();
  if (middle == 0) {
    close(ends[0]);
    if (fork() == 0) BecomeGuardian(ends[1]);
    _exit(0);
  }
  close(ends[1]);
  if (middle < 0) {
    close(ends[0]);
    return;
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  socket_ = ends[0];
}

TModeGuardian::~TModeGuardian() {
  if (socket_ >= 0) close(socket_);
}

bool TModeGuardian::Send(const unsigned char* message, std::size_t size) {
  if (socket_ < 0) return false;
  return send(socket_, message, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

bool TModeGuardian::Arm(int width, int height) {
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
  const unsigned char message[] = {
      kArm, static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width & 0xFF),
      static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height & 0xFF)};
  if (!Send(message, sizeof(message))) return false;
  pollfd reply{socket_, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&reply, 1, kArmReplyTimeoutMs)) < 0 && errno == EINTR) {
  }
  unsigned char answer = 0;
  return ready == 1 && recv(socket_, &answer, 1, 0) == 1 && answer == kArmed;
}

void TModeGuardian::Taken() {
  Send(&kTaken, 1);
}

void TModeGuardian::Released() {
  Send(&kReleased, 1);
}

}  // namespace platform::x11
