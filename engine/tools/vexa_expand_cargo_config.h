// The cargo config files that cargo reads for a directory, and a key's
// value merged across them as cargo merges it.
#pragma once

#include <string>
#include <vector>

namespace vexa::tools {

struct ConfigFile {
    std::string path;
    std::string text;
};

// The config files that cargo reads from `directory`, the lowest precedence
// first: CARGO_HOME's config.toml (else ~/.cargo's), then .cargo/config.toml
// of / and of each folder down to `directory`. Where a folder has both
// .cargo/config and .cargo/config.toml, the one without extension is read.
std::vector<ConfigFile> cargo_config_files(const std::string& directory);

struct ConfigValue {
    bool set = false;
    bool array = false;
    std::vector<std::string> values;  // the string or bare value; an array's items
};

// `table`.`key` across `files` (lowest precedence first), as cargo merges
// it: a plain value from the nearest file that sets it, arrays joined with
// the nearer files' items after the farther ones'. False with `error` when
// one file gives an array and another a plain value, which cargo refuses.
bool merged_config_value(const std::vector<ConfigFile>& files, const std::string& table, const std::string& key,
                         ConfigValue& value, std::string& error);

}  // namespace vexa::tools
