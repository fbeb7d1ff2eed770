// Writes a 5-6-5 frame as an 8-bit RGB PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Returns false (with `error` set) when the file cannot be written.
bool WritePng565(const std::string& path, const std::vector<std::uint16_t>& pixels, int width,
                 int height, std::string& error);

}  // namespace tools
