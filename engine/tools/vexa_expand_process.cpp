// posix_spawn with standard output through a pipe and standard error into
// a temporary file, so that neither can fill up while the other is read.
#include "vexa_expand_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment.
extern char** environ;

namespace vexa::tools {

namespace {

int temporary_file() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string name = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/vexa-expand-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable string.
    int fd = mkstemp(name.data());
    // Unlinked at once: the file lives on until its last descriptor is closed, so no path has to
    // delete it later.
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

// Reads until end of file or an error and keeps what came before. On a pipe the end comes only
// when each copy of the write end is closed.
void read_all(int fd, std::string& into) {
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<size_t>(n));
}

bool commands_shown = false;

// An argument as a shell reads it back: in single quotes when it holds
// anything but plain characters.
std::string quoted(const std::string& arg) {
    // An empty argument is not plain, so it is shown as '' instead of vanishing from the line.
    bool plain = !arg.empty();
    for (char c : arg)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string("-_./=:,+@%").find(c) != std::string::npos);
    if (plain) return arg;
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'.
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

void show_commands(bool on) { commands_shown = on; }

void show_command(const std::vector<std::string>& argv) {
    if (!commands_shown) return;
    std::string line;
    for (const std::string& arg : argv) line += (line.empty() ? "" : " ") + quoted(arg);
    std::fprintf(stderr, "     Running `%s`\n", line.c_str());
}

ProgramOutput run_program(const std::vector<std::string>& args) {
    show_command(args);
    ProgramOutput output;
    int err_fd = temporary_file();
    int pipe_fds[2];
    if (err_fd < 0) return output;
    if (pipe(pipe_fds) != 0) {
        close(err_fd);
        return output;
    }
    // argv holds pointers into these copies, since posix_spawnp takes non-const strings; the
    // vector must stay unchanged until the call is done.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    pid_t child;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before the read, or read_all would wait forever for the end
    // of the pipe.
    close(pipe_fds[1]);
    if (spawned == 0) read_all(pipe_fds[0], output.out);
    close(pipe_fds[0]);
    if (spawned == 0) {
        // Waiting comes after the pipe is drained: a child with more output than the pipe holds
        // would block, and never exit, if it were waited for first.
        int status = 0;
        output.started = waitpid(child, &status, 0) == child;
        if (output.started && WIFEXITED(status)) output.status = WEXITSTATUS(status);
        // The child wrote through a duplicate of this descriptor, which shares its file offset, so
        // the offset stands at the end of the text and must be set back.
        lseek(err_fd, 0, SEEK_SET);
        read_all(err_fd, output.err);
    }
    close(err_fd);
    return output;
}

}  // namespace vexa::tools
