#[vexa_traits] fn not_an_item() -> u8 { 0 }
