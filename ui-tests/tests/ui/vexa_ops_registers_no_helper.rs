// VexaOps names only core's operators, so it accepts no helper attribute.
use vexa_derive::VexaOps;

#[derive(VexaOps)]
#[vexa_traits = "numeric"]
struct Meters(f64);

fn main() {}
