/** block doc */
#[doc = "esc \" \\ \u{e9}"] #[attr(b"bytes", br#"raw"#, 'c', 1.5e3f32, 0x_ff_u8, c"cstr")]
struct Größe(unsafe extern "C" fn(u8, ...) -> !);
