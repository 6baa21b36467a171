#[derive(vexa_derive::FromPrimitive)]
pub enum Color {
    Red,
    Green = 5,
}
