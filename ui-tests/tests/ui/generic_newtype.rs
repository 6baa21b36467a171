// The derive copies no generics, so the compiler rejects the impl itself.
use vexa_derive::Zero;

#[derive(Zero)]
struct Wrapper<T>(T);

fn main() {}
