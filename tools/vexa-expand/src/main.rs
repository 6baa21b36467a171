//! `vexa-expand [OPTIONS] [DERIVE...] [FILE]`.

fn main() {
    vexa_expand::run()
}
