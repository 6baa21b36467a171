#[vexa_traits = "a\u{2427}\u{301}\u{10ffff}\u{0}\t€"]
struct Refused(f64);
