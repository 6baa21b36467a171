#[vexa_traits = "num"]
struct Meters(f64);
