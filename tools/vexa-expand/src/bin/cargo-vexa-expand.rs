//! `cargo vexa-expand [OPTIONS]`, in a crate.

fn main() {
    vexa_expand::run()
}
