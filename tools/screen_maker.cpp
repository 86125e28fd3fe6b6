// Turns the readable screen sources (data/screens/NAME.ans.txt and
// NAME.rip.txt) into the screen files the game sends (NAME.ANS and NAME.RIP).
//
//   screen_maker SOURCE_DIRECTORY OUTPUT_DIRECTORY
//
// The build's "screens" target runs it into data/game/, where the made files
// are kept in the repository beside the instruction pages.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "screen_source.h"

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: screen_maker SOURCE_DIRECTORY OUTPUT_DIRECTORY\n";
        return 1;
    }
    std::filesystem::path source_dir = argv[1];
    std::filesystem::path output_dir = argv[2];
    std::vector<std::filesystem::path> sources;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(source_dir, ec))
        sources.push_back(entry.path());
    if (ec) {
        std::cerr << source_dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& source : sources) {
        std::string name = source.filename().string();
        bool ansi = ends_with(name, ".ans.txt");
        bool rip = ends_with(name, ".rip.txt");
        if (!ansi && !rip) continue;
        std::ifstream in(source, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string bytes, error;
        bool ok = ansi ? screen_source::ansi_from_source(text.str(), bytes, error)
                       : screen_source::rip_from_source(text.str(), bytes, error);
        if (!ok) {
            std::cerr << source.string() << ": " << error << "\n";
            return 1;
        }
        std::string screen = name.substr(0, name.size() - 8) + (ansi ? ".ANS" : ".RIP");
        std::ofstream out(output_dir / screen, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << (output_dir / screen).string() << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
