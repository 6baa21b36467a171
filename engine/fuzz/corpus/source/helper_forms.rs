#[vexa_traits = r#"n\u{75}m"#]
#[vexa_traits = "second"]
struct S(<Vec<u8> as IntoIterator>::Item);
