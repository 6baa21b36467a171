// The derives of this crate, in registry order, written once: position,
// derive name, entry function, helper attribute and documentation page.
// src/lib.rs and the bench crates include this file and invoke
// `vexa_registrations!(their_macro)`, each with the macro that writes its
// own `#[proc_macro_derive]` entries from these rows; #[proc_macro_derive]
// takes literal names, so the rows reach it as tokens, with no generator.
// engine/tests/registrations_test.cpp compares the rows with the engine's
// table, and the bridge's test compares the names with the linked engine.
macro_rules! vexa_registrations {
    ($register:ident) => {
        $register! {
            0 FromPrimitive from_primitive [vexa_traits] "docs/from_primitive.md";
            1 ToPrimitive to_primitive [vexa_traits] "docs/to_primitive.md";
            2 VexaOps vexa_ops [] "docs/vexa_ops.md";
            3 VexaCast vexa_cast [vexa_traits] "docs/vexa_cast.md";
            4 Zero zero [vexa_traits] "docs/zero.md";
            5 One one [vexa_traits] "docs/one.md";
            6 Vexa vexa [vexa_traits] "docs/vexa.md";
            7 Float float [vexa_traits] "docs/float.md";
            8 Signed signed [vexa_traits] "docs/signed.md";
            9 Unsigned unsigned [vexa_traits] "docs/unsigned.md";
        }
    };
}
