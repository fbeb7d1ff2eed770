// quorvane-wake-floor: does nothing but wake every 33 ms, as the saver's frame timer does, for
// SECONDS seconds (20 by default). bench/idle-cost runs it beside the saver: what it costs is the
// machine's own price for waking that often, which no saver can go below.
//   quorvane-wake-floor [SECONDS]
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  auto next = std::chrono::steady_clock::now();
  const auto end = next + std::chrono::seconds(seconds);
  while (next < end) {
    next += std::chrono::milliseconds(33);
    std::this_thread::sleep_until(next);
  }
  return 0;
}
