#include "door/call/drop_file_lookup.h"

#include <filesystem>
#include <system_error>

#include "door/platform/files.h"

namespace {

namespace fs = std::filesystem;

char upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_regular_file(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error);  // follows a symbolic link
}

fs::file_time_type written_at(const fs::directory_entry& entry) {
    std::error_code error;
    fs::file_time_type when = entry.last_write_time(error);
    return error ? fs::file_time_type::min() : when;
}

// Every entry of the drop-file directory; none when it cannot be listed.
std::vector<fs::directory_entry> directory_entries(const std::string& directory) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) return entries;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        entries.push_back(*it);
    }
    return entries;
}

}  // namespace

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

std::string drop_file_not_found_message(const std::string& directory, const std::string& wanted) {
    std::error_code error;
    if (!fs::is_directory(directory, error))
        return "\376 ERROR: " + wanted + " not found: the directory " + directory +
               " does not exist!";
    std::string lower = wanted;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return "\376 ERROR: " + wanted + " not found in " + directory + " (as " + wanted + ", " +
           lower + " or any other case)!";
}

std::string find_drop_file(const std::string& directory, const std::string& wanted) {
    const fs::directory_entry* best = nullptr;
    std::vector<fs::directory_entry> entries = directory_entries(directory);
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name == wanted) return directory + wanted;
        if (!same_name_ignoring_case(name, wanted) || !is_regular_file(entry)) continue;
        // Of two spellings of one file, the one the BBS wrote for this call is
        // the newer; an equal time falls back to the order of the names.
        if (best == nullptr || written_at(entry) > written_at(*best) ||
            (written_at(entry) == written_at(*best) && entry.path() < best->path()))
            best = &entry;
    }
    if (best == nullptr) return directory + wanted;
    return directory + best->path().filename().string();
}

std::vector<std::string> drop_files_named_like(const std::string& directory,
                                               const std::string& prefix,
                                               const std::string& suffix) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : directory_entries(directory)) {
        std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + suffix.size()) continue;
        if (!same_name_ignoring_case(name.substr(0, prefix.size()), prefix)) continue;
        if (!same_name_ignoring_case(name.substr(name.size() - suffix.size()), suffix)) continue;
        if (is_regular_file(entry)) names.push_back(name);
    }
    return names;
}

// Only a name that is not there is missing: a drop file the door may not
// read is found, and its read gives the cause.
bool drop_file_exists(const std::string& name) {
    std::string ignored;
    return !name.empty() && presence_of(name, Links::kFollow, ignored) != Presence::kAbsent;
}
