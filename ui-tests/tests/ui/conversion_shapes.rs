use vexa_derive::{FromPrimitive, ToPrimitive};

#[derive(FromPrimitive)]
struct Pair(i64, i64);

#[derive(ToPrimitive)]
union r#Bits {
    a: u32,
}

#[derive(FromPrimitive)]
enum Color {
    Red,
    Green,
    Rgb(u8, u8, u8),
}

#[derive(ToPrimitive)]
enum Empty {
    A {},
}

fn main() {}
