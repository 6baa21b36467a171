#[derive(vexa_derive::Zero)]
struct Timing(f64);

#[cfg(test)]
#[derive(vexa_derive::One)]
struct Baseline(f64);

#[cfg(debug_assertions)]
#[derive(vexa_derive::Zero)]
struct Checked(f64);
