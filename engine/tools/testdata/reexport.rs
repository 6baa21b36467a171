#[vexa_traits = "numeric"]
struct Meters(f64);
