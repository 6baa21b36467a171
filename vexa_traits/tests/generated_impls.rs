//! Impls written the way `vexa_derive` generates them: reached through an
//! `extern crate` alias inside an anonymous constant, defining exactly the
//! items the derives emit and forwarding in fully qualified form. If a trait
//! gains a required item or changes a signature, this stops compiling.

#![deny(warnings)]

use vexa_traits::{Float, FromPrimitive, One, Signed, ToPrimitive, Vexa, VexaCast, Zero};

#[derive(Debug, Clone, Copy, PartialEq, PartialOrd)]
struct Meters(f64);

#[derive(Debug, Clone, Copy, PartialEq)]
struct Count(u16);

#[derive(Debug, Clone, Copy, PartialEq)]
enum Color {
    Red = -1,
    Green = 5,
    Blue,
}

macro_rules! float_methods {
    ($name:ident, $inner:ty;
        constant: $($constant:ident),*;
        predicate: $($predicate:ident),*;
        unary: $($unary:ident),*;
        two_operand: $($binary:ident($arg:ident)),*;
    ) => {
        $(#[inline] fn $constant() -> Self { $name(<$inner as _vexa_traits::Float>::$constant()) })*
        $(#[inline] fn $predicate(self) -> bool { <$inner as _vexa_traits::Float>::$predicate(self.0) })*
        $(#[inline] fn $unary(self) -> Self { $name(<$inner as _vexa_traits::Float>::$unary(self.0)) })*
        $(#[inline] fn $binary(self, $arg: Self) -> Self {
            $name(<$inner as _vexa_traits::Float>::$binary(self.0, $arg.0))
        })*
        #[inline]
        fn classify(self) -> ::core::num::FpCategory {
            <$inner as _vexa_traits::Float>::classify(self.0)
        }
        #[inline]
        fn mul_add(self, a: Self, b: Self) -> Self {
            $name(<$inner as _vexa_traits::Float>::mul_add(self.0, a.0, b.0))
        }
        #[inline]
        fn powi(self, n: i32) -> Self {
            $name(<$inner as _vexa_traits::Float>::powi(self.0, n))
        }
        #[inline]
        fn sin_cos(self) -> (Self, Self) {
            let (x, y) = <$inner as _vexa_traits::Float>::sin_cos(self.0);
            ($name(x), $name(y))
        }
        #[inline]
        fn integer_decode(self) -> (u64, i16, i8) {
            <$inner as _vexa_traits::Float>::integer_decode(self.0)
        }
    };
}

macro_rules! newtype_conversions {
    ($name:ident, $inner:ty; $($prim:ident $from:ident $to:ident),*) => {
        impl _vexa_traits::FromPrimitive for $name {
            $(#[inline] fn $from(n: $prim) -> ::core::option::Option<Self> {
                <$inner as _vexa_traits::FromPrimitive>::$from(n).map($name)
            })*
        }
        impl _vexa_traits::ToPrimitive for $name {
            $(#[inline] fn $to(&self) -> ::core::option::Option<$prim> {
                <$inner as _vexa_traits::ToPrimitive>::$to(&self.0)
            })*
        }
    };
}

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;

    newtype_conversions!(Meters, f64;
        i64 from_i64 to_i64, u64 from_u64 to_u64, isize from_isize to_isize, i8 from_i8 to_i8,
        i16 from_i16 to_i16, i32 from_i32 to_i32, i128 from_i128 to_i128, usize from_usize to_usize,
        u8 from_u8 to_u8, u16 from_u16 to_u16, u32 from_u32 to_u32, u128 from_u128 to_u128,
        f32 from_f32 to_f32, f64 from_f64 to_f64);

    impl _vexa_traits::Zero for Meters {
        #[inline]
        fn zero() -> Self {
            Meters(<f64 as _vexa_traits::Zero>::zero())
        }
        #[inline]
        fn is_zero(&self) -> bool {
            <f64 as _vexa_traits::Zero>::is_zero(&self.0)
        }
    }

    impl _vexa_traits::One for Meters {
        #[inline]
        fn one() -> Self {
            Meters(<f64 as _vexa_traits::One>::one())
        }
        #[inline]
        fn is_one(&self) -> bool {
            <f64 as _vexa_traits::One>::is_one(&self.0)
        }
    }

    impl _vexa_traits::Vexa for Meters {
        type FromStrRadixErr = <f64 as _vexa_traits::Vexa>::FromStrRadixErr;
        #[inline]
        fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
            <f64 as _vexa_traits::Vexa>::from_str_radix(s, radix).map(Meters)
        }
    }

    impl _vexa_traits::VexaCast for Meters {
        #[inline]
        fn from<T: _vexa_traits::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::VexaCast>::from(n).map(Meters)
        }
    }

    impl _vexa_traits::Float for Meters {
        float_methods! { Meters, f64;
            constant: nan, infinity, neg_infinity, neg_zero, min_value, min_positive_value, max_value, epsilon;
            predicate: is_nan, is_infinite, is_finite, is_normal, is_sign_positive, is_sign_negative;
            unary: floor, ceil, round, trunc, fract, abs, signum, recip, sqrt, exp, exp2, ln, log2, log10,
                cbrt, sin, cos, tan, asin, acos, atan, exp_m1, ln_1p, sinh, cosh, tanh, asinh, acosh,
                atanh, to_degrees, to_radians;
            two_operand: powf(n), log(base), max(other), min(other), abs_sub(other), hypot(other),
                atan2(other);
        }
    }

    impl _vexa_traits::Signed for Meters {
        #[inline]
        fn abs(&self) -> Self {
            Meters(<f64 as _vexa_traits::Signed>::abs(&self.0))
        }
        #[inline]
        fn abs_sub(&self, other: &Self) -> Self {
            Meters(<f64 as _vexa_traits::Signed>::abs_sub(&self.0, &other.0))
        }
        #[inline]
        fn signum(&self) -> Self {
            Meters(<f64 as _vexa_traits::Signed>::signum(&self.0))
        }
        #[inline]
        fn is_positive(&self) -> bool {
            <f64 as _vexa_traits::Signed>::is_positive(&self.0)
        }
        #[inline]
        fn is_negative(&self) -> bool {
            <f64 as _vexa_traits::Signed>::is_negative(&self.0)
        }
    }

    impl _vexa_traits::Unsigned for Count {}

    impl _vexa_traits::FromPrimitive for Color {
        #[allow(trivial_numeric_casts)]
        #[inline]
        fn from_i64(n: i64) -> ::core::option::Option<Self> {
            if n == Color::Red as i64 {
                ::core::option::Option::Some(Color::Red)
            } else if n == Color::Green as i64 {
                ::core::option::Option::Some(Color::Green)
            } else if n == Color::Blue as i64 {
                ::core::option::Option::Some(Color::Blue)
            } else {
                ::core::option::Option::None
            }
        }
        #[inline]
        fn from_u64(n: u64) -> ::core::option::Option<Self> {
            Self::from_i64(n as i64)
        }
    }

    impl _vexa_traits::ToPrimitive for Color {
        #[inline]
        #[allow(trivial_numeric_casts)]
        fn to_i64(&self) -> ::core::option::Option<i64> {
            ::core::option::Option::Some(match *self {
                Color::Red => Color::Red as i64,
                Color::Green => Color::Green as i64,
                Color::Blue => Color::Blue as i64,
            })
        }
        #[inline]
        fn to_u64(&self) -> ::core::option::Option<u64> {
            self.to_i64().map(|x| x as u64)
        }
    }
};

fn assert_unsigned<T: vexa_traits::Unsigned>() {}

#[test]
fn newtype_impls_forward_to_the_inner_float() {
    assert_eq!(Meters::from_u8(3), Some(Meters(3.0)));
    assert_eq!(Meters(-2.5).to_i8(), Some(-2));
    assert_eq!(Meters(1e40).to_f32(), None);
    assert_eq!(<Meters as VexaCast>::from(7u64), Some(Meters(7.0)));
    assert!(Meters::zero().is_zero() && Meters::one().is_one());
    assert_eq!(Meters::from_str_radix("-1.1", 2), Ok(Meters(-1.5)));
    assert!(Meters::from_str_radix("", 16).is_err());
    assert_eq!(Meters(3.0).hypot(Meters(4.0)), Meters(5.0));
    assert_eq!(Meters(0.5).integer_decode(), (1 << 52, -53, 1));
    assert_eq!(Signed::abs_sub(&Meters(1.0), &Meters(4.0)), Meters(0.0));
    assert!(Signed::is_negative(&<Meters as Float>::neg_zero()));
    assert_unsigned::<Count>();
}

#[test]
fn enum_impls_get_every_other_conversion_from_the_defaults() {
    assert_eq!(Color::from_u8(5), Some(Color::Green));
    assert_eq!(Color::from_i32(6), Some(Color::Blue));
    assert_eq!(Color::from_f64(5.9), Some(Color::Green));
    assert_eq!(Color::from_i16(-1), Some(Color::Red));
    assert_eq!(Color::from_u128(u64::MAX.into()), Some(Color::Red));
    assert_eq!(Color::from_u32(7), None);
    assert_eq!(Color::Blue.to_u8(), Some(6));
    assert_eq!(Color::Red.to_i8(), Some(-1));
    assert_eq!(Color::Red.to_u16(), None);
    assert_eq!(Color::Red.to_f32(), Some(-1.0));
    assert_eq!(<i32 as VexaCast>::from(Color::Green), Some(5));
}
