#[derive(vexa_derive::Zero)]
struct Tally(u32);

fn main() {
    let _ = Tally;
}
