#pragma once
// RIPscrip icon files (.ICN) and the text pixel art they are drawn from.
//
// An icon file holds the picture's width minus one and height minus one as
// 16-bit little-endian numbers, then, for each pixel row from the top, the four
// colour bit planes in the order 3, 2, 1, 0. Each plane row is the width
// rounded up to whole bytes, the leftmost pixel in the top bit. One unused
// byte closes the file, so a file is 4 + height * 4 * ceil(width / 8) + 1
// bytes long. Plane n holds bit n of each pixel's colour number (0 to 15 in
// the standard PC order: 0 black, 1 blue, ... 15 white).
//
// The art: one text line per pixel row, one character per pixel, the colour
// number as a hexadecimal digit ("0" to "9", "A" to "F" or "a" to "f"), with
// "." standing for 0 (black) so that empty space stands out. Lines that begin
// with "#" are comments and empty lines are skipped; every pixel row must be
// equally long.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers, row by row from the top-left

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The largest picture the format's two 16-bit size fields can describe.
constexpr int kIconMaxSide = 65536;

inline size_t icon_file_size(int width, int height) {
    size_t bytes_per_plane_row = (static_cast<size_t>(width) + 7) / 8;
    return 4 + static_cast<size_t>(height) * 4 * bytes_per_plane_row + 1;
}

// The colour of one art character, or -1 when it names none.
inline int icon_art_colour(char c) {
    if (c == '.') return 0;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the text art into `image`. On a fault returns false with `error`
// naming the line (counted from 1) and what is wrong with it.
inline bool parse_icon_art(const std::string& text, IconImage& image, std::string& error) {
    image = IconImage{};
    size_t pos = 0;
    int line_number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (image.height == 0) {
            image.width = static_cast<int>(line.size());
            if (image.width > kIconMaxSide) {
                error = "line " + std::to_string(line_number) + ": wider than an icon can be";
                return false;
            }
        } else if (static_cast<int>(line.size()) != image.width) {
            error = "line " + std::to_string(line_number) + ": " + std::to_string(line.size()) +
                    " pixels, the rows above have " + std::to_string(image.width);
            return false;
        }
        for (size_t i = 0; i < line.size(); ++i) {
            int colour = icon_art_colour(line[i]);
            if (colour < 0) {
                error = "line " + std::to_string(line_number) + ", column " +
                        std::to_string(i + 1) + ": '" + std::string(1, line[i]) +
                        "' is not a colour (0-9, A-F or .)";
                return false;
            }
            image.pixels.push_back(static_cast<uint8_t>(colour));
        }
        ++image.height;
        if (image.height > kIconMaxSide) {
            error = "line " + std::to_string(line_number) + ": taller than an icon can be";
            return false;
        }
    }
    if (image.height == 0) {
        error = "no pixel rows";
        return false;
    }
    return true;
}

// The bytes of the icon file for `image` (at least one pixel each way).
inline std::string encode_icon(const IconImage& image) {
    std::string bytes;
    bytes.reserve(icon_file_size(image.width, image.height));
    auto put16 = [&bytes](int value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    put16(image.width - 1);
    put16(image.height - 1);
    int bytes_per_plane_row = (image.width + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        for (int plane = 3; plane >= 0; --plane) {
            for (int b = 0; b < bytes_per_plane_row; ++b) {
                uint8_t packed = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = b * 8 + bit;
                    if (x < image.width && ((image.at(x, y) >> plane) & 1) != 0)
                        packed |= static_cast<uint8_t>(0x80 >> bit);
                }
                bytes.push_back(static_cast<char>(packed));
            }
        }
    }
    bytes.push_back('\0');
    return bytes;
}
