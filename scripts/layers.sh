# Sourced by scripts/test and scripts/install-deps: the test layers, in the
# order scripts/test runs them, the tools each one needs, and the Debian
# packages that bring each tool. A new layer is a script scripts/test-LAYER
# and a `layer` row here; a new tool is a `tool` row.

declare -A tool_packages tool_file layer_tools
layers=()
hand_run=()

# tool NAME PACKAGES [FILE]: NAME is there when FILE (a glob) matches a file,
# or, without FILE, when NAME is a command on PATH. PACKAGES are the Debian
# packages that bring it, "-" for a tool that does not come from apt-get.
tool() {
    tool_packages[$1]=$2
    tool_file[$1]=${3:-}
}

# needs NAME TOOL...: what scripts/test-NAME or scripts/NAME runs; every tool
# has a row above.
needs() {
    local name=$1 tool_name
    shift
    for tool_name in "$@"; do
        if [ -z "${tool_packages[$tool_name]+defined}" ]; then
            echo "scripts/layers.sh: $name needs $tool_name, which has no tool row" >&2
            exit 1
        fi
    done
    layer_tools[$name]="$*"
}

# layer NAME TOOL...: the layer scripts/test-NAME and the tools it runs.
layer() {
    layers+=("$1")
    needs "$@"
}

# by_hand NAME TOOL...: scripts/NAME, run by hand; install-deps --all brings
# its tools too.
by_hand() {
    hand_run+=("$1")
    needs "$@"
}

tool cargo                  -
tool cargo-clippy           -
tool clippy-driver          -
tool g++                    g++
tool clang++                clang
tool cmake                  "cmake make"
tool googletest             libgtest-dev            /usr/include/gtest/gtest.h
tool libc++                 libc++-14-dev           /usr/lib/llvm-14/include/c++/v1/vector
tool libc++abi              libc++abi-14-dev        /usr/lib/llvm-14/lib/libc++abi.so
tool sanitizers             libclang-rt-14-dev      '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.asan-x86_64.a'
tool clang-cl-14            clang-tools-14
tool llvm-lib               llvm-14
tool x86_64-w64-mingw32-gcc gcc-mingw-w64-x86-64
tool x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64
tool aarch64-linux-gnu-g++  g++-aarch64-linux-gnu
tool i686-linux-gnu-g++     g++-i686-linux-gnu
tool s390x-linux-gnu-g++    g++-s390x-linux-gnu
tool googletest-sources     googletest              /usr/src/googletest/googletest/src/gtest-all.cc
tool qemu-aarch64           qemu-user
tool qemu-i386              qemu-user
tool qemu-s390x             qemu-user
tool ccache                 ccache
tool sccache                sccache
tool distcc                 distcc
tool distccd                distcc
tool python3                python3
tool trybuild               librust-trybuild-dev    '/usr/share/cargo/registry/trybuild-*/Cargo.toml'
tool rustc-1.63             rustc                   /usr/bin/rustc
tool cargo-1.63             cargo                   /usr/bin/cargo
tool rust-std-windows       libstd-rust-dev-windows /usr/lib/rustlib/x86_64-pc-windows-gnu
tool rust-std-wasm32        libstd-rust-dev-wasm32  /usr/lib/rustlib/wasm32-wasi
tool wine                   wine
tool wine64                 wine64                  /usr/lib/wine/wine64
tool node                   nodejs
tool valgrind               valgrind

# The cargo layer is a plain `cargo test`: its tools are what building and
# `cargo test` need, which install-deps brings by default.
layer engine           g++ clang++ libc++ cmake googletest
layer engine-sanitized clang++ cmake googletest sanitizers
layer hosts            aarch64-linux-gnu-g++ i686-linux-gnu-g++ s390x-linux-gnu-g++ x86_64-w64-mingw32-g++-posix googletest-sources qemu-aarch64 qemu-i386 qemu-s390x wine wine64
layer build            cargo clippy-driver g++ clang++ libc++ libc++abi clang-cl-14 llvm-lib
layer caches           cargo g++ ccache sccache distcc distccd python3
layer cargo            cargo g++
layer lints            cargo cargo-clippy g++
layer ui               cargo g++ trybuild
layer package          cargo g++
layer msrv             g++ rustc-1.63 cargo-1.63
layer nostd            cargo g++
layer targets          g++ rustc-1.63 cargo-1.63 x86_64-w64-mingw32-gcc rust-std-windows rust-std-wasm32 wine wine64 node
layer skips
by_hand fuzz           clang++ cmake googletest sanitizers
by_hand check-leaks    cargo g++ valgrind

# has_tool NAME: whether the tool is there.
has_tool() {
    local file=${tool_file[$1]}
    if [ -n "$file" ]; then
        compgen -G "$file" >/dev/null
    else
        command -v "$1" >/dev/null 2>&1
    fi
}

# missing_tools LAYER: the layer's tools that are not there, one a line.
missing_tools() {
    local name
    for name in ${layer_tools[$1]}; do
        has_tool "$name" || echo "$name"
    done
}
