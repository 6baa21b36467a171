#[derive(vexa_derive::One)]
struct Run(f64);

#[cfg(test)]
#[derive(vexa_derive::Zero)]
struct TestOnly(f64);

fn main() {
    let _ = Run;
}
