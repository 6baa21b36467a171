#[derive(Float)]
enum Color { Red, Green = 5, Blue }
