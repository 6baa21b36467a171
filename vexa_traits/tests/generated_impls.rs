//! The impls that `vexa_derive` generates, written out: each reached through an
//! `extern crate` alias inside an anonymous constant, defining exactly the
//! items the derives emit and forwarding in fully qualified form. If a trait
//! gains a required item or changes a signature, this stops compiling. Each
//! block is the output for the item its `expansion of:` line names, which
//! `check-generated-code` (engine/tools, run by the engine's tests) compares
//! token for token; `vexa-expand --no-rustfmt` on that item prints a block
//! anew (rustfmt may add a trailing comma where it breaks a parameter list).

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

// expansion of: #[derive(FromPrimitive, ToPrimitive, VexaCast, Zero, One, Vexa, Float, Signed)] struct Meters(f64);
#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
    impl _vexa_traits::FromPrimitive for Meters {
        #[inline]
        fn from_i64(n: i64) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_i64(n).map(Meters)
        }
        #[inline]
        fn from_u64(n: u64) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_u64(n).map(Meters)
        }
        #[inline]
        fn from_isize(n: isize) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_isize(n).map(Meters)
        }
        #[inline]
        fn from_i8(n: i8) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_i8(n).map(Meters)
        }
        #[inline]
        fn from_i16(n: i16) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_i16(n).map(Meters)
        }
        #[inline]
        fn from_i32(n: i32) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_i32(n).map(Meters)
        }
        #[inline]
        fn from_i128(n: i128) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_i128(n).map(Meters)
        }
        #[inline]
        fn from_usize(n: usize) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_usize(n).map(Meters)
        }
        #[inline]
        fn from_u8(n: u8) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_u8(n).map(Meters)
        }
        #[inline]
        fn from_u16(n: u16) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_u16(n).map(Meters)
        }
        #[inline]
        fn from_u32(n: u32) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_u32(n).map(Meters)
        }
        #[inline]
        fn from_u128(n: u128) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_u128(n).map(Meters)
        }
        #[inline]
        fn from_f32(n: f32) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_f32(n).map(Meters)
        }
        #[inline]
        fn from_f64(n: f64) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::FromPrimitive>::from_f64(n).map(Meters)
        }
    }
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
    impl _vexa_traits::ToPrimitive for Meters {
        #[inline]
        fn to_i64(&self) -> ::core::option::Option<i64> {
            <f64 as _vexa_traits::ToPrimitive>::to_i64(&self.0)
        }
        #[inline]
        fn to_u64(&self) -> ::core::option::Option<u64> {
            <f64 as _vexa_traits::ToPrimitive>::to_u64(&self.0)
        }
        #[inline]
        fn to_isize(&self) -> ::core::option::Option<isize> {
            <f64 as _vexa_traits::ToPrimitive>::to_isize(&self.0)
        }
        #[inline]
        fn to_i8(&self) -> ::core::option::Option<i8> {
            <f64 as _vexa_traits::ToPrimitive>::to_i8(&self.0)
        }
        #[inline]
        fn to_i16(&self) -> ::core::option::Option<i16> {
            <f64 as _vexa_traits::ToPrimitive>::to_i16(&self.0)
        }
        #[inline]
        fn to_i32(&self) -> ::core::option::Option<i32> {
            <f64 as _vexa_traits::ToPrimitive>::to_i32(&self.0)
        }
        #[inline]
        fn to_i128(&self) -> ::core::option::Option<i128> {
            <f64 as _vexa_traits::ToPrimitive>::to_i128(&self.0)
        }
        #[inline]
        fn to_usize(&self) -> ::core::option::Option<usize> {
            <f64 as _vexa_traits::ToPrimitive>::to_usize(&self.0)
        }
        #[inline]
        fn to_u8(&self) -> ::core::option::Option<u8> {
            <f64 as _vexa_traits::ToPrimitive>::to_u8(&self.0)
        }
        #[inline]
        fn to_u16(&self) -> ::core::option::Option<u16> {
            <f64 as _vexa_traits::ToPrimitive>::to_u16(&self.0)
        }
        #[inline]
        fn to_u32(&self) -> ::core::option::Option<u32> {
            <f64 as _vexa_traits::ToPrimitive>::to_u32(&self.0)
        }
        #[inline]
        fn to_u128(&self) -> ::core::option::Option<u128> {
            <f64 as _vexa_traits::ToPrimitive>::to_u128(&self.0)
        }
        #[inline]
        fn to_f32(&self) -> ::core::option::Option<f32> {
            <f64 as _vexa_traits::ToPrimitive>::to_f32(&self.0)
        }
        #[inline]
        fn to_f64(&self) -> ::core::option::Option<f64> {
            <f64 as _vexa_traits::ToPrimitive>::to_f64(&self.0)
        }
    }
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
    impl _vexa_traits::VexaCast for Meters {
        #[inline]
        fn from<T: _vexa_traits::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
            <f64 as _vexa_traits::VexaCast>::from(n).map(Meters)
        }
    }
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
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
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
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
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
    impl _vexa_traits::Vexa for Meters {
        type FromStrRadixErr = <f64 as _vexa_traits::Vexa>::FromStrRadixErr;
        #[inline]
        fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
            <f64 as _vexa_traits::Vexa>::from_str_radix(s, radix).map(Meters)
        }
    }
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
    impl _vexa_traits::Float for Meters {
        #[inline]
        fn nan() -> Self {
            Meters(<f64 as _vexa_traits::Float>::nan())
        }
        #[inline]
        fn infinity() -> Self {
            Meters(<f64 as _vexa_traits::Float>::infinity())
        }
        #[inline]
        fn neg_infinity() -> Self {
            Meters(<f64 as _vexa_traits::Float>::neg_infinity())
        }
        #[inline]
        fn neg_zero() -> Self {
            Meters(<f64 as _vexa_traits::Float>::neg_zero())
        }
        #[inline]
        fn min_value() -> Self {
            Meters(<f64 as _vexa_traits::Float>::min_value())
        }
        #[inline]
        fn min_positive_value() -> Self {
            Meters(<f64 as _vexa_traits::Float>::min_positive_value())
        }
        #[inline]
        fn max_value() -> Self {
            Meters(<f64 as _vexa_traits::Float>::max_value())
        }
        #[inline]
        fn is_nan(self) -> bool {
            <f64 as _vexa_traits::Float>::is_nan(self.0)
        }
        #[inline]
        fn is_infinite(self) -> bool {
            <f64 as _vexa_traits::Float>::is_infinite(self.0)
        }
        #[inline]
        fn is_finite(self) -> bool {
            <f64 as _vexa_traits::Float>::is_finite(self.0)
        }
        #[inline]
        fn is_normal(self) -> bool {
            <f64 as _vexa_traits::Float>::is_normal(self.0)
        }
        #[inline]
        fn classify(self) -> ::core::num::FpCategory {
            <f64 as _vexa_traits::Float>::classify(self.0)
        }
        #[inline]
        fn floor(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::floor(self.0))
        }
        #[inline]
        fn ceil(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::ceil(self.0))
        }
        #[inline]
        fn round(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::round(self.0))
        }
        #[inline]
        fn trunc(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::trunc(self.0))
        }
        #[inline]
        fn fract(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::fract(self.0))
        }
        #[inline]
        fn abs(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::abs(self.0))
        }
        #[inline]
        fn signum(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::signum(self.0))
        }
        #[inline]
        fn is_sign_positive(self) -> bool {
            <f64 as _vexa_traits::Float>::is_sign_positive(self.0)
        }
        #[inline]
        fn is_sign_negative(self) -> bool {
            <f64 as _vexa_traits::Float>::is_sign_negative(self.0)
        }
        #[inline]
        fn mul_add(self, a: Self, b: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::mul_add(self.0, a.0, b.0))
        }
        #[inline]
        fn recip(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::recip(self.0))
        }
        #[inline]
        fn powi(self, n: i32) -> Self {
            Meters(<f64 as _vexa_traits::Float>::powi(self.0, n))
        }
        #[inline]
        fn powf(self, n: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::powf(self.0, n.0))
        }
        #[inline]
        fn sqrt(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::sqrt(self.0))
        }
        #[inline]
        fn exp(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::exp(self.0))
        }
        #[inline]
        fn exp2(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::exp2(self.0))
        }
        #[inline]
        fn ln(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::ln(self.0))
        }
        #[inline]
        fn log(self, base: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::log(self.0, base.0))
        }
        #[inline]
        fn log2(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::log2(self.0))
        }
        #[inline]
        fn log10(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::log10(self.0))
        }
        #[inline]
        fn max(self, other: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::max(self.0, other.0))
        }
        #[inline]
        fn min(self, other: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::min(self.0, other.0))
        }
        #[inline]
        fn abs_sub(self, other: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::abs_sub(self.0, other.0))
        }
        #[inline]
        fn cbrt(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::cbrt(self.0))
        }
        #[inline]
        fn hypot(self, other: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::hypot(self.0, other.0))
        }
        #[inline]
        fn sin(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::sin(self.0))
        }
        #[inline]
        fn cos(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::cos(self.0))
        }
        #[inline]
        fn tan(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::tan(self.0))
        }
        #[inline]
        fn asin(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::asin(self.0))
        }
        #[inline]
        fn acos(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::acos(self.0))
        }
        #[inline]
        fn atan(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::atan(self.0))
        }
        #[inline]
        fn atan2(self, other: Self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::atan2(self.0, other.0))
        }
        #[inline]
        fn sin_cos(self) -> (Self, Self) {
            let (x, y) = <f64 as _vexa_traits::Float>::sin_cos(self.0);
            (Meters(x), Meters(y))
        }
        #[inline]
        fn exp_m1(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::exp_m1(self.0))
        }
        #[inline]
        fn ln_1p(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::ln_1p(self.0))
        }
        #[inline]
        fn sinh(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::sinh(self.0))
        }
        #[inline]
        fn cosh(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::cosh(self.0))
        }
        #[inline]
        fn tanh(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::tanh(self.0))
        }
        #[inline]
        fn asinh(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::asinh(self.0))
        }
        #[inline]
        fn acosh(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::acosh(self.0))
        }
        #[inline]
        fn atanh(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::atanh(self.0))
        }
        #[inline]
        fn integer_decode(self) -> (u64, i16, i8) {
            <f64 as _vexa_traits::Float>::integer_decode(self.0)
        }
        #[inline]
        fn epsilon() -> Self {
            Meters(<f64 as _vexa_traits::Float>::epsilon())
        }
        #[inline]
        fn to_degrees(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::to_degrees(self.0))
        }
        #[inline]
        fn to_radians(self) -> Self {
            Meters(<f64 as _vexa_traits::Float>::to_radians(self.0))
        }
    }
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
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
};
// end of expansion

// expansion of: #[derive(Unsigned)] struct Count(u16);
#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
    impl _vexa_traits::Unsigned for Count {}
};
// end of expansion

// expansion of: #[derive(FromPrimitive, ToPrimitive)] enum Color { Red = -1, Green = 5, Blue }
#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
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
};

#[allow(non_upper_case_globals, unused_qualifications)]
const _: () = {
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate vexa_traits as _vexa_traits;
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
// end of expansion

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
