#[r#vexa_traits = "\u{1c89}\u{30fb}"]
struct Letters(f64);
