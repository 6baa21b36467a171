/*
 * Finds the cargo config files that apply to a directory and merges one key across them.
 * cargo_config_files walks from the directory up to the root, then looks in cargo's home, and
 * returns the texts with the farthest file first. merged_config_value relies on that order: a
 * later file overrides a plain value and appends to an array.
 */
#include "vexa_expand_cargo_config.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "vexa_expand_report.h"
#include "vexa_expand_toml.h"

namespace vexa::tools {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A path of slashes only, or an empty one, becomes "/".
std::string without_trailing_slashes(const std::string& dir) {
    const size_t last = dir.find_last_not_of('/');
    return last == std::string::npos ? "/" : dir.substr(0, last + 1);
}

// Falls back to the path as given when it cannot be resolved, so the comparison in add_config
// still has something to compare.
std::string real_path(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Adds the first of `candidates` that can be read, unless it is already there.
void add_config(const std::vector<std::string>& candidates, std::vector<ConfigFile>& files) {
    for (const std::string& path : candidates) {
        if (access(path.c_str(), R_OK) != 0) continue;
        const std::string real = real_path(path);
        // Compares resolved paths, so a file reached through a symbolic link or a second spelling
        // is not added twice, which would double the items of its arrays.
        for (const ConfigFile& file : files)
            if (real_path(file.path) == real) return;
        ConfigFile file{path, std::string()};
        if (read_input(path, file.text)) files.push_back(file);
        return;
    }
}

// `directory` and each of its parents, the outermost first.
std::vector<std::string> folders_from_root(const std::string& directory) {
    std::vector<std::string> folders;
    std::string dir = without_trailing_slashes(directory);
    while (!dir.empty()) {
        // The root is stored as an empty string, so that appending "/.cargo/config" gives no
        // double slash.
        folders.insert(folders.begin(), dir == "/" ? "" : dir);
        if (dir == "/") break;
        const size_t slash = dir.rfind('/');
        // "/a/b" goes to "/a", then "/", where the loop breaks; a relative "a/b" goes to "a", then
        // to empty, which ends it.
        dir = slash == 0 ? "/" : slash == std::string::npos ? "" : dir.substr(0, slash);
    }
    return folders;
}

}  // namespace

std::vector<ConfigFile> cargo_config_files(const std::string& directory) {
    std::string home = environment("CARGO_HOME");
    if (home.empty() && !environment("HOME").empty()) home = environment("HOME") + "/.cargo";
    // The folders are read the nearest first, so that CARGO_HOME's config,
    // when it is one of theirs, takes its place among them; then reversed.
    std::vector<ConfigFile> nearest_first;
    const std::vector<std::string> folders = folders_from_root(directory);
    for (auto dir = folders.rbegin(); dir != folders.rend(); ++dir)
        add_config({*dir + "/.cargo/config", *dir + "/.cargo/config.toml"}, nearest_first);
    if (!home.empty()) {
        home = without_trailing_slashes(home);
        add_config({home + "/config", home + "/config.toml"}, nearest_first);
    }
    // merged_config_value needs the lowest precedence first, the reverse of the order of reading.
    return std::vector<ConfigFile>(nearest_first.rbegin(), nearest_first.rend());
}

bool merged_config_value(const std::vector<ConfigFile>& files, const std::string& table, const std::string& key,
                         ConfigValue& value, std::string& error) {
    value = ConfigValue();
    std::string defined_in;
    for (const ConfigFile& file : files) {
        std::vector<std::string> values;
        bool array = false;
        if (!toml_value(file.text, table, key, values, &array)) continue;
        if (value.set && value.array != array) {
            error = "cannot merge `" + table + "." + key + "` of " + defined_in + " and " + file.path + ": one is " +
                    (value.array ? "an array" : "a string") + ", the other " + (array ? "an array" : "a string") +
                    ", as cargo refuses too";
            return false;
        }
        // A plain value replaces the farther file's, while array items are kept: ["a"] followed by
        // a nearer ["b"] gives a, b.
        if (!array) value.values.clear();
        value.values.insert(value.values.end(), values.begin(), values.end());
        value.set = true;
        value.array = array;
        defined_in = file.path;
    }
    // Also reached when no file has the key; `value.set` is then false.
    return true;
}

}  // namespace vexa::tools
