// screen_probe: reads a screenshot (binary PPM, as ImageMagick writes it) and prints what the
// end-to-end tests check, one key=value per line:
//   size=W,H  picture=L,T,R,B (box of lit pixels, inclusive)  credit=L,T,R,B (box of the text's
//   upper part in the picture's top-right corner)  credit_green=N (pixels there with green well
//   above red and blue)  stray=N (pixels outside the text with any red or blue)  lit=N
//   off565=N (pixels of a colour that no 5-6-5 one widens to: a picture blurred on its way, by a
//   scaling that filters, shows them at its cells' edges)
//   With two files it prints changed=N, the number of pixels that differ, and with a box
//   L,T,R,B after them also box_changed=N, the number that differ inside it (inclusive).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};

bool ReadPpm(const char* path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  if (!in || magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0)
    return false;
  in.get();
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<std::size_t>(in.gcount()) == image.rgb.size();
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  bool Inside(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  std::string Text() const {
    if (right < 0) return "none";
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
  }
};

bool Lit(const unsigned char* p) {
  return p[0] != 0 || p[1] != 0 || p[2] != 0;
}

// Whether an 8-bit channel is one of `bits` bits widened by repeating its top bits.
bool Widened(unsigned char value, int bits) {
  const unsigned narrow = value >> (8 - bits);
  const unsigned wide = (narrow << (8 - bits)) | (narrow >> (2 * bits - 8));
  return wide == value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: screen_probe SHOT.ppm [OTHER.ppm [L,T,R,B]]\n";
    return 2;
  }
  Image image;
  if (!ReadPpm(argv[1], image)) {
    std::cerr << "screen_probe: cannot read " << argv[1] << "\n";
    return 2;
  }
  if (argc >= 3) {
    Image other;
    if (!ReadPpm(argv[2], other) || other.width != image.width || other.height != image.height) {
      std::cerr << "screen_probe: cannot compare with " << argv[2] << "\n";
      return 2;
    }
    Box box;
    if (argc == 4 &&
        std::sscanf(argv[3], "%d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom) != 4) {
      std::cerr << "screen_probe: bad box " << argv[3] << "\n";
      return 2;
    }
    long changed = 0;
    long boxChanged = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (std::equal(image.At(x, y), image.At(x, y) + 3, other.At(x, y))) continue;
        ++changed;
        boxChanged += box.Inside(x, y) ? 1 : 0;
      }
    }
    std::cout << "changed=" << changed << "\n";
    if (argc == 4) std::cout << "box_changed=" << boxChanged << "\n";
    return 0;
  }

  Box picture;
  long lit = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (Lit(image.At(x, y))) {
        picture.Add(x, y);
        ++lit;
      }
    }
  }
  // The credit line sits in the picture's top-right corner. The field's top five rows are always
  // dead, so the picture's first sixtieth down holds nothing but the upper part of the text.
  // The picture fills the screen's width or height with its 4:3 shape kept.
  const int pictureWidth = std::min(image.width, image.height * 4 / 3);
  const int pictureHeight = pictureWidth * 3 / 4;
  const int originX = (image.width - pictureWidth) / 2;
  const int originY = (image.height - pictureHeight) / 2;
  Box credit;
  long creditGreen = 0;
  for (int y = originY; y < originY + pictureHeight / 60; ++y) {
    for (int x = originX + pictureWidth * 17 / 20; x < originX + pictureWidth; ++x) {
      const unsigned char* p = image.At(x, y);
      if (!Lit(p)) continue;
      credit.Add(x, y);
      creditGreen += p[1] > 2 * std::max(p[0], p[2]) + 20 ? 1 : 0;
    }
  }
  // Lit pixels with red or blue outside the text's own box (its lower half included).
  Box textBox = credit;
  if (credit.right >= 0) textBox.bottom = originY + pictureHeight / 30;
  long stray = 0;
  long off565 = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.At(x, y);
      if ((p[0] != 0 || p[2] != 0) && !textBox.Inside(x, y)) ++stray;
      if (!Widened(p[0], 5) || !Widened(p[1], 6) || !Widened(p[2], 5)) ++off565;
    }
  }
  std::cout << "size=" << image.width << "," << image.height << "\n"
            << "picture=" << picture.Text() << "\n"
            << "credit=" << credit.Text() << "\n"
            << "credit_green=" << creditGreen << "\n"
            << "stray=" << stray << "\n"
            << "lit=" << lit << "\n"
            << "off565=" << off565 << "\n";
  return 0;
}
