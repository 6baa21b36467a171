// Runs rustfmt as a child process: the text goes in through a temporary
// file, the formatted text comes back through a pipe.
#include "vexa_expand_rustfmt.h"

#include "vexa_expand_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace vexa::tools {

namespace {

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs(path);
    size_t start = 0;
    // The `<=` lets a trailing empty entry be seen: for "/bin:" the second round starts at 5, the
    // length, and yields "".
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(start, colon - start);
        // An empty PATH entry stands for the current directory.
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = colon + 1;
    }
    return false;
}

// A temporary file holding `text`, opened for reading from its start.
int temporary_input(const std::string& text) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string name = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/vexa-expand-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) return -1;
    unlink(name.c_str());
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from where the last call
    // stopped; a result of zero or less gives up and closes the file.
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    // The child inherits this offset with the descriptor; left at the end, it would make rustfmt
    // read an empty input.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace

bool rustfmt_on_path() { return on_path("rustfmt"); }

bool rustfmt(const std::string& source, std::string& out) {
    // Asked first, so that a missing rustfmt costs no temporary file and no failed spawn.
    if (!on_path("rustfmt")) return false;
    // The whole source is in the file before the child starts, so the parent only has to read.
    // With a pipe on each side, both processes could block on a full one.
    int input = temporary_input(source);
    if (input < 0) return false;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        close(input);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    // rustfmt's own messages are dropped; the caller learns of a failure from the return value
    // alone.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    // Writable arrays, because argv takes char* and string literals are const.
    char program[] = "rustfmt", edition_flag[] = "--edition", edition[] = "2021";
    char* argv[] = {program, edition_flag, edition, nullptr};
    show_command({program, edition_flag, edition});
    pid_t child;
    int spawned = posix_spawnp(&child, "rustfmt", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input);
    // Without this close the read loop below would not see the end of the pipe, as the parent
    // itself would still hold a write end.
    close(pipe_fds[1]);
    std::string formatted;
    if (spawned == 0) {
        char buffer[65536];
        ssize_t n;
        while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) formatted.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_fds[0]);
    if (spawned != 0) return false;
    int status = 0;
    // A started child is waited for on each path, so none is left as a zombie. Death by a signal
    // counts as failure, like a non-zero exit.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    // Empty output for a non-empty source counts as a failure, so that the caller does not replace
    // its code with nothing.
    if (formatted.empty() && !source.empty()) return false;
    out = std::move(formatted);
    return true;
}

}  // namespace vexa::tools
