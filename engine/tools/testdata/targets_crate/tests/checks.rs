#[derive(vexa_derive::One)]
struct Probe(f64);

#[cfg(not(test))]
#[derive(vexa_derive::Zero)]
struct Unseen(f64);

#[test]
fn probe() {
    let _ = Probe;
}
