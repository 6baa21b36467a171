//! Floating-point numbers.

use core::num::FpCategory;

use crate::float_bits::FloatBits;

/// Floating-point numbers: the operations of `f32` and `f64` as one trait.
///
/// Every method takes its receiver by value. For `f32` and `f64` each method
/// is the standard library's method of the same name, except where its
/// documentation says otherwise ([`abs_sub`](Self::abs_sub),
/// [`integer_decode`](Self::integer_decode) and the constants).
///
/// ```
/// use vexa_traits::Float;
///
/// fn distance<T: Float>(x: T, y: T) -> T {
///     x.hypot(y)
/// }
///
/// assert_eq!(distance(3.0f64, 4.0), 5.0);
/// assert_eq!(distance(5.0f32, 12.0), 13.0);
/// assert!(<f64 as Float>::nan().is_nan());
/// ```
// Receivers are by value, as on the primitive floats, predicates included.
#[allow(clippy::wrong_self_convention)]
pub trait Float: Sized {
    /// Returns the not-a-number value.
    fn nan() -> Self;

    /// Returns positive infinity.
    fn infinity() -> Self;

    /// Returns negative infinity.
    fn neg_infinity() -> Self;

    /// Returns `-0.0`.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// let z = <f64 as Float>::neg_zero();
    /// assert!(z == 0.0 && z.is_sign_negative());
    /// ```
    fn neg_zero() -> Self;

    /// Returns the lowest finite value, the negation of
    /// [`max_value`](Self::max_value).
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// assert_eq!(<f32 as Float>::min_value(), -f32::MAX);
    /// ```
    fn min_value() -> Self;

    /// Returns the smallest positive normal value.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// assert_eq!(<f64 as Float>::min_positive_value(), f64::MIN_POSITIVE);
    /// ```
    fn min_positive_value() -> Self;

    /// Returns the largest finite value.
    fn max_value() -> Self;

    /// Returns `true` if `self` is NaN.
    fn is_nan(self) -> bool;

    /// Returns `true` if `self` is positive or negative infinity.
    fn is_infinite(self) -> bool;

    /// Returns `true` if `self` is neither infinite nor NaN.
    fn is_finite(self) -> bool;

    /// Returns `true` if `self` is neither zero, infinite, subnormal nor NaN.
    fn is_normal(self) -> bool;

    /// Returns the category of `self`: zero, subnormal, normal, infinite or NaN.
    fn classify(self) -> FpCategory;

    /// Returns the largest integer less than or equal to `self`.
    fn floor(self) -> Self;

    /// Returns the smallest integer greater than or equal to `self`.
    fn ceil(self) -> Self;

    /// Returns the nearest integer, rounding half-way cases away from zero.
    fn round(self) -> Self;

    /// Returns the integer part of `self`, rounding toward zero.
    fn trunc(self) -> Self;

    /// Returns the fractional part of `self`, `self - self.trunc()`.
    fn fract(self) -> Self;

    /// Returns the absolute value of `self`.
    fn abs(self) -> Self;

    /// Returns `1.0` if the sign bit of `self` is clear, `-1.0` if it is set,
    /// and NaN if `self` is NaN.
    fn signum(self) -> Self;

    /// Returns `true` if the sign bit of `self` is clear, `0.0` and NaNs
    /// without sign included.
    fn is_sign_positive(self) -> bool;

    /// Returns `true` if the sign bit of `self` is set, `-0.0` included.
    fn is_sign_negative(self) -> bool;

    /// Returns `self * a + b` with a single rounding.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// assert_eq!(Float::mul_add(2.0f64, 3.0, 1.0), 7.0);
    /// ```
    fn mul_add(self, a: Self, b: Self) -> Self;

    /// Returns `1 / self`.
    fn recip(self) -> Self;

    /// Raises `self` to the integer power `n`.
    fn powi(self, n: i32) -> Self;

    /// Raises `self` to the power `n`.
    fn powf(self, n: Self) -> Self;

    /// Returns the square root of `self`; NaN for negative numbers other than
    /// `-0.0`.
    fn sqrt(self) -> Self;

    /// Returns `e^self`.
    fn exp(self) -> Self;

    /// Returns `2^self`.
    fn exp2(self) -> Self;

    /// Returns the natural logarithm of `self`.
    fn ln(self) -> Self;

    /// Returns the logarithm of `self` to the base `base`.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// assert!((Float::log(8.0f64, 2.0) - 3.0).abs() < 1e-15);
    /// ```
    fn log(self, base: Self) -> Self;

    /// Returns the base-2 logarithm of `self`.
    fn log2(self) -> Self;

    /// Returns the base-10 logarithm of `self`.
    fn log10(self) -> Self;

    /// Returns the larger of `self` and `other`, ignoring a NaN operand.
    fn max(self, other: Self) -> Self;

    /// Returns the smaller of `self` and `other`, ignoring a NaN operand.
    fn min(self, other: Self) -> Self;

    /// Returns the positive difference, `self - other` when `self > other`
    /// and `+0.0` otherwise; NaN if either operand is NaN.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// assert_eq!(Float::abs_sub(5.0f64, 3.0), 2.0);
    /// assert_eq!(Float::abs_sub(3.0f64, 5.0), 0.0);
    /// assert!(Float::abs_sub(f64::NAN, 1.0).is_nan());
    /// ```
    fn abs_sub(self, other: Self) -> Self;

    /// Returns the cube root of `self`.
    fn cbrt(self) -> Self;

    /// Returns `sqrt(self² + other²)` without intermediate overflow.
    fn hypot(self, other: Self) -> Self;

    /// Returns the sine of `self`, in radians.
    fn sin(self) -> Self;

    /// Returns the cosine of `self`, in radians.
    fn cos(self) -> Self;

    /// Returns the tangent of `self`, in radians.
    fn tan(self) -> Self;

    /// Returns the arcsine of `self`, in radians, in `[-π/2, π/2]`.
    fn asin(self) -> Self;

    /// Returns the arccosine of `self`, in radians, in `[0, π]`.
    fn acos(self) -> Self;

    /// Returns the arctangent of `self`, in radians, in `[-π/2, π/2]`.
    fn atan(self) -> Self;

    /// Returns the angle of the point `(other, self)`, that is the arctangent
    /// of `self / other` in the right quadrant, in `[-π, π]`.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// let angle = Float::atan2(1.0f64, -1.0);
    /// assert!((angle - 3.0 * std::f64::consts::FRAC_PI_4).abs() < 1e-15);
    /// ```
    fn atan2(self, other: Self) -> Self;

    /// Returns the sine and the cosine of `self`, in that order.
    fn sin_cos(self) -> (Self, Self);

    /// Returns `e^self - 1`, accurate even when `self` is close to zero.
    fn exp_m1(self) -> Self;

    /// Returns `ln(1 + self)`, accurate even when `self` is close to zero.
    fn ln_1p(self) -> Self;

    /// Returns the hyperbolic sine of `self`.
    fn sinh(self) -> Self;

    /// Returns the hyperbolic cosine of `self`.
    fn cosh(self) -> Self;

    /// Returns the hyperbolic tangent of `self`.
    fn tanh(self) -> Self;

    /// Returns the inverse hyperbolic sine of `self`.
    fn asinh(self) -> Self;

    /// Returns the inverse hyperbolic cosine of `self`.
    fn acosh(self) -> Self;

    /// Returns the inverse hyperbolic tangent of `self`.
    fn atanh(self) -> Self;

    /// Splits `self` into `(mantissa, exponent, sign)` such that
    /// `sign * mantissa * 2^exponent == self` for every finite value.
    ///
    /// `sign` is `1` or `-1` after the sign bit, zeros included. For normal
    /// values the mantissa carries the implicit leading bit; zeros and
    /// subnormals share the exponent of the smallest normals without it.
    /// For infinities and NaN the triple is the same reading of the bits,
    /// with the all-ones exponent field.
    ///
    /// ```
    /// use vexa_traits::Float;
    ///
    /// assert_eq!(Float::integer_decode(1.0f64), (1 << 52, -52, 1));
    /// assert_eq!(Float::integer_decode(-0.75f32), (0xC0_0000, -24, -1));
    /// ```
    fn integer_decode(self) -> (u64, i16, i8);

    /// Returns the machine epsilon, the difference between `1.0` and the next
    /// larger value.
    fn epsilon() -> Self;

    /// Converts radians to degrees.
    fn to_degrees(self) -> Self;

    /// Converts degrees to radians.
    fn to_radians(self) -> Self;
}

/// Methods whose body is the standard library's inherent method of the same
/// name; the path form `<f64>::name` always resolves to the inherent method.
macro_rules! forward_to_inherent {
    ($t:ident; $($method:ident($($arg:ident: $arg_ty:ty),*) -> $ret:ty;)*) => {$(
        #[inline]
        fn $method(self $(, $arg: $arg_ty)*) -> $ret {
            <$t>::$method(self $(, $arg)*)
        }
    )*};
}

macro_rules! impl_float {
    ($($t:ident),*) => {$(
        impl Float for $t {
            #[inline]
            fn nan() -> Self {
                <$t>::NAN
            }

            #[inline]
            fn infinity() -> Self {
                <$t>::INFINITY
            }

            #[inline]
            fn neg_infinity() -> Self {
                <$t>::NEG_INFINITY
            }

            #[inline]
            fn neg_zero() -> Self {
                -0.0
            }

            #[inline]
            fn min_value() -> Self {
                <$t>::MIN
            }

            #[inline]
            fn min_positive_value() -> Self {
                <$t>::MIN_POSITIVE
            }

            #[inline]
            fn max_value() -> Self {
                <$t>::MAX
            }

            #[inline]
            fn epsilon() -> Self {
                <$t>::EPSILON
            }

            #[inline]
            fn abs_sub(self, other: Self) -> Self {
                self.positive_difference(other)
            }

            fn integer_decode(self) -> (u64, i16, i8) {
                const FRACTION_BITS: u32 = <$t>::MANTISSA_DIGITS - 1;
                const EXPONENT_BIAS: i16 = <$t>::MAX_EXP as i16 - 1;
                let bits = self.to_bits();
                let fraction = u64::from(bits) & ((1 << FRACTION_BITS) - 1);
                let biased = (u64::from(bits) >> FRACTION_BITS) as i16 & (2 * EXPONENT_BIAS + 1);
                let (mantissa, biased) = if biased == 0 {
                    (fraction, 1)
                } else {
                    (fraction | 1 << FRACTION_BITS, biased)
                };
                let sign = if self.is_sign_negative() { -1 } else { 1 };
                (mantissa, biased - EXPONENT_BIAS - FRACTION_BITS as i16, sign)
            }

            forward_to_inherent! { $t;
                is_nan() -> bool;
                is_infinite() -> bool;
                is_finite() -> bool;
                is_normal() -> bool;
                classify() -> FpCategory;
                floor() -> Self;
                ceil() -> Self;
                round() -> Self;
                trunc() -> Self;
                fract() -> Self;
                abs() -> Self;
                signum() -> Self;
                is_sign_positive() -> bool;
                is_sign_negative() -> bool;
                mul_add(a: Self, b: Self) -> Self;
                recip() -> Self;
                powi(n: i32) -> Self;
                powf(n: Self) -> Self;
                sqrt() -> Self;
                exp() -> Self;
                exp2() -> Self;
                ln() -> Self;
                log(base: Self) -> Self;
                log2() -> Self;
                log10() -> Self;
                max(other: Self) -> Self;
                min(other: Self) -> Self;
                cbrt() -> Self;
                hypot(other: Self) -> Self;
                sin() -> Self;
                cos() -> Self;
                tan() -> Self;
                asin() -> Self;
                acos() -> Self;
                atan() -> Self;
                atan2(other: Self) -> Self;
                sin_cos() -> (Self, Self);
                exp_m1() -> Self;
                ln_1p() -> Self;
                sinh() -> Self;
                cosh() -> Self;
                tanh() -> Self;
                asinh() -> Self;
                acosh() -> Self;
                atanh() -> Self;
                to_degrees() -> Self;
                to_radians() -> Self;
            }
        }
    )*};
}

impl_float!(f32, f64);

#[cfg(test)]
mod tests {
    use super::*;

    /// `2^exponent` built without rounding, for exponents of normal f64 values.
    fn two_pow(exponent: i32) -> f64 {
        assert!((-1022..=1023).contains(&exponent));
        f64::from_bits(((exponent + 1023) as u64) << 52)
    }

    /// Rebuilds a finite value from its decoded triple, scaling in two exact
    /// halves so that subnormal results need no out-of-range power of two.
    fn recompose((mantissa, exponent, sign): (u64, i16, i8)) -> f64 {
        let half = i32::from(exponent) / 2;
        let rest = i32::from(exponent) - half;
        f64::from(sign) * (mantissa as f64) * two_pow(half) * two_pow(rest)
    }

    #[test]
    fn integer_decode_recomposes_every_kind_of_finite_value() {
        let f64_values = [
            1.0,
            -1.5,
            0.1,
            f64::MAX,
            f64::MIN,
            f64::MIN_POSITIVE,
            f64::from_bits(1),
            -f64::from_bits(0x000F_FFFF_FFFF_FFFF),
            f64::EPSILON,
        ];
        for x in f64_values {
            assert_eq!(recompose(x.integer_decode()).to_bits(), x.to_bits(), "{x:e}");
        }
        let f32_values = [1.0f32, -3.25, f32::MAX, f32::MIN_POSITIVE, f32::from_bits(1), -f32::from_bits(0x7F_FFFF)];
        for x in f32_values {
            assert_eq!(recompose(x.integer_decode()), f64::from(x), "{x:e}");
        }
    }

    #[test]
    fn integer_decode_of_zeros_subnormals_and_specials() {
        assert_eq!(0.0f64.integer_decode(), (0, -1074, 1));
        assert_eq!((-0.0f64).integer_decode(), (0, -1074, -1));
        assert_eq!(f64::from_bits(1).integer_decode(), (1, -1074, 1));
        assert_eq!(f32::from_bits(1).integer_decode(), (1, -149, 1));
        assert_eq!(f32::MAX.integer_decode(), (0xFF_FFFF, 104, 1));
        assert_eq!(f64::INFINITY.integer_decode(), (1 << 52, 972, 1));
        assert_eq!(f32::NEG_INFINITY.integer_decode(), (1 << 23, 105, -1));
    }

    #[test]
    fn constants_are_the_documented_limits() {
        assert_eq!(<f64 as Float>::min_value(), -f64::MAX);
        assert_eq!(<f32 as Float>::max_value(), f32::MAX);
        assert_eq!(<f32 as Float>::min_positive_value(), f32::MIN_POSITIVE);
        assert!(<f32 as Float>::min_positive_value().is_normal());
        assert_eq!(<f64 as Float>::epsilon(), f64::EPSILON);
        assert_eq!(<f32 as Float>::neg_zero().to_bits(), 0x8000_0000);
        assert_eq!(<f64 as Float>::neg_infinity(), f64::NEG_INFINITY);
    }

    #[test]
    fn abs_sub_is_the_positive_difference_and_propagates_nan() {
        let cases = [
            (5.0, 3.0, 2.0),
            (3.0, 5.0, 0.0),
            (-3.0, -5.0, 2.0),
            (f64::INFINITY, f64::INFINITY, 0.0),
            (f64::INFINITY, 1.0, f64::INFINITY),
            (1.0, f64::NEG_INFINITY, f64::INFINITY),
        ];
        for (x, y, expected) in cases {
            assert_eq!(Float::abs_sub(x, y), expected, "{x} - {y}");
        }
        assert!(Float::abs_sub(f64::NAN, 1.0).is_nan());
        assert!(Float::abs_sub(1.0f32, f32::NAN).is_nan());
        assert!(Float::abs_sub(-0.0f64, 0.0).is_sign_positive());
    }

    /// Calls through the trait only, so each operand lands where the trait says.
    fn two_operand_results<T: Float + Copy>(x: T, y: T) -> [T; 5] {
        [x.powf(y), x.log(y), x.atan2(y), x.mul_add(y, x), x.max(T::nan()).min(y)]
    }

    #[test]
    fn two_operand_methods_keep_their_operand_order() {
        let [powf, log, atan2, mul_add, max_min] = two_operand_results(8.0f64, 2.0);
        assert_eq!(powf, 64.0);
        assert!((log - 3.0).abs() < 1e-15);
        assert_eq!(atan2, 8f64.atan2(2.0));
        assert_eq!(mul_add, 24.0);
        assert_eq!(max_min, 2.0);
        assert_eq!(Float::powi(2.0f32, -2), 0.25);
        let (sin, cos) = Float::sin_cos(0.5f32);
        assert_eq!((sin, cos), (0.5f32.sin(), 0.5f32.cos()));
        assert_eq!(Float::classify(f32::from_bits(1)), FpCategory::Subnormal);
    }
}
