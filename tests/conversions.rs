//! FromPrimitive and ToPrimitive on unitary enums and newtypes.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]

use vexa_derive::{FromPrimitive, ToPrimitive};
use vexa_reexport::vexa_traits as some_other_ident;
use vexa_traits::{FromPrimitive, ToPrimitive};

#[derive(FromPrimitive, ToPrimitive, Debug, PartialEq, Clone, Copy)]
enum Color {
    Red,
    Green,
    Blue = 42,
    Minus = -1,
    Shifted = 1 << 3,
    AfterShift,
}

#[derive(FromPrimitive, ToPrimitive, Debug, PartialEq)]
#[repr(u8)]
enum Small {
    Low = 1,
    High = 200,
}

#[derive(FromPrimitive, ToPrimitive, Debug, PartialEq)]
enum Never {}

#[derive(FromPrimitive, ToPrimitive, Debug, PartialEq)]
#[vexa_traits = "some_other_ident"]
enum Renamed {
    Only = 7,
}

#[test]
fn enum_values_come_from_the_discriminants() {
    let cases = [
        (0, Some(Color::Red)),
        (1, Some(Color::Green)),
        (42, Some(Color::Blue)),
        (-1, Some(Color::Minus)),
        (8, Some(Color::Shifted)),
        (9, Some(Color::AfterShift)),
        (2, None),
        (i64::MAX, None),
    ];
    for (n, color) in cases {
        assert_eq!(Color::from_i64(n), color, "{n}");
        if let Some(color) = color {
            assert_eq!(color.to_i64(), Some(n));
        }
    }
    assert_eq!(Small::from_i64(200), Some(Small::High));
    assert_eq!(Small::High.to_i64(), Some(200));
    assert_eq!(Renamed::from_u64(7), Some(Renamed::Only));
    assert_eq!(Renamed::Only.to_u64(), Some(7));
}

#[test]
fn unsigned_values_are_reinterpreted_as_i64() {
    assert_eq!(Color::from_u64(u64::MAX), Some(Color::Minus));
    assert_eq!(Color::Minus.to_u64(), Some(u64::MAX));
    assert_eq!(Color::from_u64(42), Some(Color::Blue));
    assert_eq!(Color::Blue.to_u64(), Some(42));
}

#[test]
fn the_other_conversions_use_the_defaults() {
    assert_eq!(Color::from_u8(42), Some(Color::Blue));
    assert_eq!(Color::from_i32(-1), Some(Color::Minus));
    assert_eq!(Color::from_f64(8.0), Some(Color::Shifted));
    assert_eq!(Color::from_i8(5), None);
    assert_eq!(Color::Blue.to_u8(), Some(42));
    assert_eq!(Color::Minus.to_u32(), None);
    assert_eq!(Color::Minus.to_i8(), Some(-1));
    assert_eq!(Color::Shifted.to_f64(), Some(8.0));
}

#[test]
fn an_enum_without_variants_converts_nothing() {
    assert_eq!(Never::from_i64(0), None);
    assert_eq!(Never::from_u64(0), None);
}

macro_rules! newtype_round_trips {
    ($($name:ident($inner:ty)),* $(,)?) => {$(
        #[derive(FromPrimitive, ToPrimitive, Debug, PartialEq, Clone, Copy)]
        struct $name($inner);

        impl $name {
            fn check() {
                let inner_from: [Option<$inner>; 14] = [
                    <$inner>::from_i64(-5), <$inner>::from_u64(u64::MAX), <$inner>::from_isize(7),
                    <$inner>::from_i8(-128), <$inner>::from_i16(300), <$inner>::from_i32(-70000),
                    <$inner>::from_i128(1 << 70), <$inner>::from_usize(9), <$inner>::from_u8(255),
                    <$inner>::from_u16(65535), <$inner>::from_u32(4_000_000_000),
                    <$inner>::from_u128(u128::MAX), <$inner>::from_f32(2.5), <$inner>::from_f64(f64::NAN),
                ];
                let ours: [Option<$name>; 14] = [
                    $name::from_i64(-5), $name::from_u64(u64::MAX), $name::from_isize(7),
                    $name::from_i8(-128), $name::from_i16(300), $name::from_i32(-70000),
                    $name::from_i128(1 << 70), $name::from_usize(9), $name::from_u8(255),
                    $name::from_u16(65535), $name::from_u32(4_000_000_000),
                    $name::from_u128(u128::MAX), $name::from_f32(2.5), $name::from_f64(f64::NAN),
                ];
                // Debug output compares NaN with NaN as equal.
                assert_eq!(format!("{ours:?}"), format!("{:?}", inner_from.map(|v| v.map($name))));
                for value in inner_from.into_iter().flatten() {
                    let wrapped = $name(value);
                    assert_eq!(wrapped.to_i64(), value.to_i64());
                    assert_eq!(wrapped.to_u64(), value.to_u64());
                    assert_eq!(wrapped.to_isize(), value.to_isize());
                    assert_eq!(wrapped.to_i8(), value.to_i8());
                    assert_eq!(wrapped.to_i16(), value.to_i16());
                    assert_eq!(wrapped.to_i32(), value.to_i32());
                    assert_eq!(wrapped.to_i128(), value.to_i128());
                    assert_eq!(wrapped.to_usize(), value.to_usize());
                    assert_eq!(wrapped.to_u8(), value.to_u8());
                    assert_eq!(wrapped.to_u16(), value.to_u16());
                    assert_eq!(wrapped.to_u32(), value.to_u32());
                    assert_eq!(wrapped.to_u128(), value.to_u128());
                    assert_eq!(wrapped.to_f32().map(f32::to_bits), value.to_f32().map(f32::to_bits));
                    assert_eq!(wrapped.to_f64().map(f64::to_bits), value.to_f64().map(f64::to_bits));
                }
            }
        }
    )*};
}

newtype_round_trips!(
    WI8(i8), WI16(i16), WI32(i32), WI64(i64), WI128(i128), WIsize(isize),
    WU8(u8), WU16(u16), WU32(u32), WU64(u64), WU128(u128), WUsize(usize),
    WF32(f32), WF64(f64),
);

#[test]
fn newtypes_forward_all_fourteen_conversions() {
    WI8::check();
    WI16::check();
    WI32::check();
    WI64::check();
    WI128::check();
    WIsize::check();
    WU8::check();
    WU16::check();
    WU32::check();
    WU64::check();
    WU128::check();
    WUsize::check();
    WF32::check();
    WF64::check();
}
