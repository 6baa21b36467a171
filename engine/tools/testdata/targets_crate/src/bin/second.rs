#[derive(vexa_derive::FromPrimitive)]
enum Choice {
    Left,
    #[cfg(feature = "extra")]
    Middle,
    Right,
}

fn main() {
    let _ = (Choice::Left, Choice::Right);
}
