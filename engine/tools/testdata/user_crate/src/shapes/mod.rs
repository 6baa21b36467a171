use vexa_derive::Unsigned as Marker;

const NOTE: &str = "a text
   that keeps its lines";

pub mod round {
    #[derive(Debug, Marker, other_crate::Zero)]
    pub struct Radius(pub u32);
}
