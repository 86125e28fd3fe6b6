// Turns the game's text pixel art (data/icons/NAME.txt) into the RIPscrip
// icon files the callers' terminals show (NAME.ICN).
//
//   icon_compiler OUTPUT_DIRECTORY ART_FILE...
//
// Each art file NAME.txt becomes OUTPUT_DIRECTORY/NAME.ICN. The first fault
// stops the tool with a message naming the file and line, and exit code 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "icon_format.h"

namespace {

bool compile_one(const std::filesystem::path& art_file, const std::filesystem::path& output_dir) {
    std::ifstream in(art_file, std::ios::binary);
    if (!in) {
        std::cerr << art_file.string() << ": cannot be read\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    IconImage image;
    std::string error;
    if (!parse_icon_art(text.str(), image, error)) {
        std::cerr << art_file.string() << ": " << error << "\n";
        return false;
    }
    std::filesystem::path icon_file = output_dir / (art_file.stem().string() + ".ICN");
    std::ofstream out(icon_file, std::ios::binary | std::ios::trunc);
    std::string bytes = encode_icon(image);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << icon_file.string() << ": cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: icon_compiler OUTPUT_DIRECTORY ART_FILE...\n";
        return 1;
    }
    std::filesystem::path output_dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(output_dir, ec);
    if (ec) {
        std::cerr << output_dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (int i = 2; i < argc; ++i)
        if (!compile_one(argv[i], output_dir)) return 1;
    return 0;
}
