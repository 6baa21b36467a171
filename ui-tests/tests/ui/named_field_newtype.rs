use vexa_derive::{FromPrimitive, Zero};

#[derive(Zero)]
struct Named {
    value: f64,
}

#[derive(FromPrimitive)]
struct AlsoNamed {
    value: i64,
}

fn main() {}
