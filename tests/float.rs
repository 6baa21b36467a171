//! Float on f64 and f32 newtypes: every forwarded method agrees with the
//! inner float's, also on NaN, infinities and negative zero.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]

use core::num::FpCategory;
use vexa_derive::{Float, FromPrimitive, One, Signed, ToPrimitive, Vexa, VexaCast, VexaOps, Zero};
use vexa_traits::Float;

macro_rules! float_newtype_checks {
    ($name:ident, $inner:ty) => {
        #[derive(
            Zero, One, Vexa, VexaCast, VexaOps, Float, Signed, FromPrimitive, ToPrimitive,
            Debug, Clone, Copy, PartialEq, PartialOrd,
        )]
        struct $name($inner);

        impl $name {
            fn inputs() -> [$inner; 11] {
                [0.0, -0.0, 1.0, -1.5, 0.25, 2.0, 1e30, <$inner>::NAN, <$inner>::INFINITY,
                 <$inner>::NEG_INFINITY, <$inner>::MIN_POSITIVE / 2.0]
            }

            fn same(ours: $name, inner: $inner) -> bool {
                ours.0.to_bits() == inner.to_bits() || (ours.0.is_nan() && inner.is_nan())
            }

            fn check() {
                type F = $inner;
                let constants: [($name, F); 8] = [
                    (<$name as Float>::nan(), <F as Float>::nan()),
                    (<$name as Float>::infinity(), <F as Float>::infinity()),
                    (<$name as Float>::neg_infinity(), <F as Float>::neg_infinity()),
                    (<$name as Float>::neg_zero(), <F as Float>::neg_zero()),
                    (<$name as Float>::min_value(), <F as Float>::min_value()),
                    (<$name as Float>::min_positive_value(), <F as Float>::min_positive_value()),
                    (<$name as Float>::max_value(), <F as Float>::max_value()),
                    (<$name as Float>::epsilon(), <F as Float>::epsilon()),
                ];
                for (ours, inner) in constants {
                    assert!(Self::same(ours, inner));
                }
                let unary: [(fn($name) -> $name, fn(F) -> F); 31] = [
                    (Float::floor, Float::floor), (Float::ceil, Float::ceil), (Float::round, Float::round),
                    (Float::trunc, Float::trunc), (Float::fract, Float::fract), (Float::abs, Float::abs),
                    (Float::signum, Float::signum), (Float::recip, Float::recip), (Float::sqrt, Float::sqrt),
                    (Float::exp, Float::exp), (Float::exp2, Float::exp2), (Float::ln, Float::ln),
                    (Float::log2, Float::log2), (Float::log10, Float::log10), (Float::cbrt, Float::cbrt),
                    (Float::sin, Float::sin), (Float::cos, Float::cos), (Float::tan, Float::tan),
                    (Float::asin, Float::asin), (Float::acos, Float::acos), (Float::atan, Float::atan),
                    (Float::exp_m1, Float::exp_m1), (Float::ln_1p, Float::ln_1p), (Float::sinh, Float::sinh),
                    (Float::cosh, Float::cosh), (Float::tanh, Float::tanh), (Float::asinh, Float::asinh),
                    (Float::acosh, Float::acosh), (Float::atanh, Float::atanh),
                    (Float::to_degrees, Float::to_degrees), (Float::to_radians, Float::to_radians),
                ];
                let predicates: [(fn($name) -> bool, fn(F) -> bool); 6] = [
                    (Float::is_nan, Float::is_nan), (Float::is_infinite, Float::is_infinite),
                    (Float::is_finite, Float::is_finite), (Float::is_normal, Float::is_normal),
                    (Float::is_sign_positive, Float::is_sign_positive),
                    (Float::is_sign_negative, Float::is_sign_negative),
                ];
                let binary: [(fn($name, $name) -> $name, fn(F, F) -> F); 7] = [
                    (Float::powf, Float::powf), (Float::log, Float::log), (Float::max, Float::max),
                    (Float::min, Float::min), (Float::abs_sub, Float::abs_sub), (Float::hypot, Float::hypot),
                    (Float::atan2, Float::atan2),
                ];
                for x in Self::inputs() {
                    let w = $name(x);
                    for (ours, inner) in unary {
                        assert!(Self::same(ours(w), inner(x)), "{x}");
                    }
                    for (ours, inner) in predicates {
                        assert_eq!(ours(w), inner(x), "{x}");
                    }
                    for y in Self::inputs() {
                        for (ours, inner) in binary {
                            assert!(Self::same(ours(w, $name(y)), inner(x, y)), "{x} {y}");
                        }
                        assert!(Self::same(w.mul_add($name(y), $name(0.5)), x.mul_add(y, 0.5)));
                    }
                    assert_eq!(w.classify(), x.classify());
                    assert!(Self::same(w.powi(3), x.powi(3)));
                    assert_eq!(w.integer_decode(), x.integer_decode());
                    let (s, c) = w.sin_cos();
                    let (is, ic) = x.sin_cos();
                    assert!(Self::same(s, is) && Self::same(c, ic));
                }
                assert_eq!($name(-0.0).classify(), FpCategory::Zero);
                assert_eq!($name(2.0) * $name(3.0) - $name(1.0), $name(5.0));
            }
        }
    };
}

float_newtype_checks!(Meters, f64);
float_newtype_checks!(Meters32, f32);

#[test]
fn every_forwarded_method_agrees_with_the_inner_float() {
    Meters::check();
    Meters32::check();
}

#[test]
fn sin_cos_returns_wrapped_pairs() {
    let (s, c) = Meters(0.0).sin_cos();
    assert_eq!((s, c), (Meters(0.0), Meters(1.0)));
}
