//! Signed and unsigned numbers.

use crate::float_bits::FloatBits;

/// Numbers that can be negative.
///
/// For integers, [`abs`](Self::abs) and [`abs_sub`](Self::abs_sub) overflow
/// exactly as the standard library's `abs` and `-` do: `i32::MIN.abs()`
/// panics when overflow checks are on (debug builds) and wraps to `MIN`
/// otherwise.
///
/// For floats, the sign follows the sign bit as in `signum`: `0.0` is
/// positive, `-0.0` is negative, and NaN is neither, so that
/// `x.is_positive()` holds exactly when `x.signum()` is `1.0` and
/// `x.is_negative()` exactly when it is `-1.0`.
///
/// ```
/// use vexa_traits::Signed;
///
/// fn distance<T: Signed>(a: T, b: T) -> T
/// where
///     T: core::ops::Sub<Output = T>,
/// {
///     (a - b).abs()
/// }
///
/// assert_eq!(distance(-3i32, 4), 7);
/// assert_eq!(Signed::signum(&-8i64), -1);
/// assert!(Signed::is_negative(&-0.0f64));
/// assert!(!Signed::is_positive(&0i8));
/// ```
pub trait Signed: Sized {
    /// Returns the absolute value of `self`.
    fn abs(&self) -> Self;

    /// Returns the positive difference: `self - other` when `self > other`,
    /// zero otherwise; for floats NaN if either operand is NaN.
    ///
    /// ```
    /// use vexa_traits::Signed;
    ///
    /// assert_eq!(Signed::abs_sub(&-2i8, &-5), 3);
    /// assert_eq!(Signed::abs_sub(&-5i8, &-2), 0);
    /// ```
    fn abs_sub(&self, other: &Self) -> Self;

    /// Returns the sign of `self`: for integers `-1`, `0` or `1`; for floats
    /// `-1.0` or `1.0` after the sign bit, and NaN for NaN.
    fn signum(&self) -> Self;

    /// Returns `true` if `self` is positive: `> 0` for integers, sign bit
    /// clear and not NaN for floats (`0.0` included).
    fn is_positive(&self) -> bool;

    /// Returns `true` if `self` is negative: `< 0` for integers, sign bit set
    /// and not NaN for floats (`-0.0` included).
    fn is_negative(&self) -> bool;
}

/// Numbers that are never negative. The trait has no items: it only marks
/// the type.
///
/// ```
/// use vexa_traits::Unsigned;
///
/// fn bits_needed<T: Unsigned + Into<u128>>(n: T) -> u32 {
///     128 - n.into().leading_zeros()
/// }
///
/// assert_eq!(bits_needed(255u8), 8);
/// ```
pub trait Unsigned {}

macro_rules! impl_signed_integer {
    ($($t:ty),*) => {$(
        impl Signed for $t {
            #[inline]
            fn abs(&self) -> Self {
                <$t>::abs(*self)
            }

            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                if *self <= *other {
                    0
                } else {
                    *self - *other
                }
            }

            #[inline]
            fn signum(&self) -> Self {
                <$t>::signum(*self)
            }

            #[inline]
            fn is_positive(&self) -> bool {
                *self > 0
            }

            #[inline]
            fn is_negative(&self) -> bool {
                *self < 0
            }
        }
    )*};
}

macro_rules! impl_signed_float {
    ($($t:ty),*) => {$(
        impl Signed for $t {
            #[inline]
            fn abs(&self) -> Self {
                self.abs_by_bits()
            }

            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                self.positive_difference(*other)
            }

            #[inline]
            fn signum(&self) -> Self {
                self.signum_by_bits()
            }

            #[inline]
            fn is_positive(&self) -> bool {
                <$t>::is_sign_positive(*self) && !<$t>::is_nan(*self)
            }

            #[inline]
            fn is_negative(&self) -> bool {
                <$t>::is_sign_negative(*self) && !<$t>::is_nan(*self)
            }
        }
    )*};
}

macro_rules! impl_unsigned {
    ($($t:ty),*) => {$(
        impl Unsigned for $t {}
    )*};
}

impl_signed_integer!(i8, i16, i32, i64, i128, isize);
impl_signed_float!(f32, f64);
impl_unsigned!(u8, u16, u32, u64, u128, usize);

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn integer_sign_at_zero_and_extremes() {
        let cases: [(i8, i8, bool, bool); 5] = [
            (i8::MIN, -1, false, true),
            (-1, -1, false, true),
            (0, 0, false, false),
            (1, 1, true, false),
            (i8::MAX, 1, true, false),
        ];
        for (n, signum, positive, negative) in cases {
            assert_eq!(Signed::signum(&n), signum, "signum({n})");
            let sign = (Signed::is_positive(&n), Signed::is_negative(&n));
            assert_eq!(sign, (positive, negative), "sign of {n}");
        }
        assert_eq!(Signed::abs(&-128i16), 128);
        assert_eq!(Signed::abs(&i128::MIN.wrapping_add(1)), i128::MAX);
    }

    #[test]
    fn integer_abs_sub_is_the_positive_difference() {
        assert_eq!(Signed::abs_sub(&5i32, &3), 2);
        assert_eq!(Signed::abs_sub(&3i32, &5), 0);
        assert_eq!(Signed::abs_sub(&-3i64, &-5), 2);
        assert_eq!(Signed::abs_sub(&7isize, &7), 0);
        assert_eq!(Signed::abs_sub(&i8::MAX, &0), i8::MAX);
    }

    #[test]
    #[cfg(debug_assertions)]
    #[should_panic]
    fn integer_abs_of_min_overflows_like_std() {
        let _ = Signed::abs(&std::hint::black_box(i32::MIN));
    }

    #[test]
    fn float_sign_follows_the_sign_bit_and_excludes_nan() {
        let cases: [(f64, bool, bool); 6] = [
            (0.0, true, false),
            (-0.0, false, true),
            (f64::from_bits(1), true, false),
            (f64::NEG_INFINITY, false, true),
            (f64::NAN, false, false),
            (-f64::NAN, false, false),
        ];
        for (x, positive, negative) in cases {
            let sign = (Signed::is_positive(&x), Signed::is_negative(&x));
            assert_eq!(sign, (positive, negative), "sign of {x:?}");
            let signum = Signed::signum(&x);
            assert_eq!((signum == 1.0, signum == -1.0), (positive, negative), "signum({x:?})");
        }
        assert_eq!(Signed::abs(&-0.0f32).to_bits(), 0);
        assert_eq!(Signed::abs_sub(&1.5f32, &-1.0), 2.5);
        assert!(Signed::abs_sub(&f32::NAN, &0.0).is_nan());
    }
}
