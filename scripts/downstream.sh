# Sourced by the layers that build the crates as a user's crate gets them:
# outside this workspace, from a copy.

# package_crates DEST: `cargo package` of vexa_derive and vexa_traits, the
# archives unpacked as DEST/vexa_derive and DEST/vexa_traits.
package_crates() {
    local dest=$1
    cargo package --quiet --offline --no-verify --allow-dirty \
        -p vexa_derive -p vexa_traits --target-dir "$dest/package-target"
    local crate
    for crate in vexa_derive vexa_traits; do
        tar -xzf "$dest"/package-target/package/"$crate"-*.crate -C "$dest"
        mv "$dest"/"$crate"-*/ "$dest/$crate"
    done
}

# write_user_crate DIR KIND SOURCE DERIVE_DIR TRAITS_DIR [TRAITS_OPTIONS]:
# a crate of its own (KIND bin or lib) in DIR, named after DIR, with SOURCE
# as its one source file, depending on the two crates by path.
# TRAITS_OPTIONS goes into the vexa_traits dependency, such as
# `default-features = false`.
write_user_crate() {
    local dir=$1 kind=$2 source=$3 derive_dir=$4 traits_dir=$5 traits_options=${6:-}
    mkdir -p "$dir/src"
    local file=main.rs
    [ "$kind" = lib ] && file=lib.rs
    cp "$source" "$dir/src/$file"
    cat >"$dir/Cargo.toml" <<MANIFEST
[package]
name = "$(basename "$dir")"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
vexa_derive = { path = "$derive_dir" }
vexa_traits = { path = "$traits_dir"${traits_options:+, $traits_options} }

[workspace]
MANIFEST
}
