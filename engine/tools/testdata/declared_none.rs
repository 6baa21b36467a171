#[derive(Clone, other_crate::Zero)]
struct Meters(f64);
