#[derive(Clone, num::Zero)]
struct Meters(f64);
