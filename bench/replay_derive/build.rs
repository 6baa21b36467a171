fn main() {
    println!("cargo:rerun-if-env-changed=VEXA_REPLAY_DIR");
    let dir = std::env::var("VEXA_REPLAY_DIR").expect("set VEXA_REPLAY_DIR to the folder of the recording");
    println!("cargo:rerun-if-changed={dir}/outputs.bin");
    println!("cargo:rerun-if-changed={dir}/outputs.idx");
    println!("cargo:rustc-env=VEXA_REPLAY_BIN={dir}/outputs.bin");
    println!("cargo:rustc-env=VEXA_REPLAY_IDX={dir}/outputs.idx");
}
