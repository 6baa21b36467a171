//! The additive and multiplicative identities.

/// Types with an additive identity.
///
/// ```
/// use vexa_traits::Zero;
///
/// fn count_zeros<T: Zero>(values: &[T]) -> usize {
///     values.iter().filter(|v| v.is_zero()).count()
/// }
///
/// assert_eq!(count_zeros(&[0.0, -0.0, 1.5]), 2);
/// assert_eq!(u8::zero(), 0);
/// ```
pub trait Zero: Sized {
    /// Returns the additive identity, `0`.
    fn zero() -> Self;

    /// Returns `true` if `self` equals the additive identity.
    ///
    /// For floats both `0.0` and `-0.0` are zero; NaN is not.
    fn is_zero(&self) -> bool;
}

/// Types with a multiplicative identity.
///
/// ```
/// use vexa_traits::One;
///
/// assert_eq!(i16::one(), 1);
/// assert!(1.0f64.is_one());
/// assert!(!2u32.is_one());
/// ```
pub trait One: Sized {
    /// Returns the multiplicative identity, `1`.
    fn one() -> Self;

    /// Returns `true` if `self` equals the multiplicative identity.
    fn is_one(&self) -> bool;
}

macro_rules! impl_identities {
    ($zero:literal, $one:literal: $($t:ty),*) => {$(
        impl Zero for $t {
            #[inline]
            fn zero() -> Self {
                $zero
            }

            #[inline]
            fn is_zero(&self) -> bool {
                *self == $zero
            }
        }

        impl One for $t {
            #[inline]
            fn one() -> Self {
                $one
            }

            #[inline]
            fn is_one(&self) -> bool {
                *self == $one
            }
        }
    )*};
}

impl_identities!(0, 1: i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
impl_identities!(0.0, 1.0: f32, f64);

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn integer_identities_at_the_extremes_of_the_range() {
        assert_eq!((i8::zero(), i8::one()), (0, 1));
        assert_eq!((u128::zero(), u128::one()), (0, 1));
        assert!(!i8::MIN.is_zero() && !i8::MIN.is_one());
        assert!(!u128::MAX.is_zero() && !u128::MAX.is_one());
        assert!(!(-1i64).is_one() && !(-1i64).is_zero());
    }

    #[test]
    fn float_identities_treat_signed_zero_and_nan_by_value() {
        assert!(0.0f64.is_zero() && (-0.0f64).is_zero());
        assert!(!f64::NAN.is_zero() && !f32::NAN.is_one());
        assert!(f32::zero().is_sign_positive());
        assert!(!1.000_000_1f32.is_one());
        assert!(!f64::MIN_POSITIVE.is_zero());
    }
}
