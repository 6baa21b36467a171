# Sourced, from the repository's root, by scripts/test and by every layer
# that builds outside cargo: `target_dir` is where build output goes, the
# absolute form of $CARGO_TARGET_DIR when it is set (cargo reads it too, so
# cargo's own builds follow), the repository's target/ otherwise.
if [ -n "${CARGO_TARGET_DIR:-}" ]; then
    mkdir -p "$CARGO_TARGET_DIR"
    CARGO_TARGET_DIR=$(cd "$CARGO_TARGET_DIR" && pwd)
    export CARGO_TARGET_DIR
    target_dir=$CARGO_TARGET_DIR
else
    target_dir=$PWD/target
fi
