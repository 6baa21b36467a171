//! Sign and truncation of floats, computed from their bits: `core` has no
//! `abs`, `signum` or `trunc` on the compilers this crate supports, and these
//! give the standard library's results.

/// The float operations that the traits need without `std`.
pub(crate) trait FloatBits: Copy {
    /// `abs`: the value with its sign bit cleared.
    fn abs_by_bits(self) -> Self;

    /// `signum`: `1.0` or `-1.0` after the sign bit, NaN for NaN.
    fn signum_by_bits(self) -> Self;

    /// `trunc`: the integer part, rounded toward zero, keeping the sign.
    fn trunc_by_bits(self) -> Self;

    /// `self - other` when `self > other`, zero otherwise, NaN if either is NaN.
    fn positive_difference(self, other: Self) -> Self;
}

macro_rules! impl_float_bits {
    ($($t:ident $bits:ident),*) => {$(
        impl FloatBits for $t {
            #[inline]
            fn abs_by_bits(self) -> Self {
                <$t>::from_bits(self.to_bits() & !(1 << ($bits::BITS - 1)))
            }

            #[inline]
            fn signum_by_bits(self) -> Self {
                if self.is_nan() {
                    <$t>::NAN
                } else if self.is_sign_negative() {
                    -1.0
                } else {
                    1.0
                }
            }

            #[inline]
            fn trunc_by_bits(self) -> Self {
                let fraction_bits = <$t>::MANTISSA_DIGITS - 1;
                let exponent_mask = (1 << ($bits::BITS - 1 - fraction_bits)) - 1;
                let bits = self.to_bits();
                let exponent = ((bits >> fraction_bits) & exponent_mask) as i32 - (<$t>::MAX_EXP - 1);
                if exponent >= fraction_bits as i32 {
                    // Integral already, or infinite, or NaN.
                    self
                } else if exponent < 0 {
                    // Below one in magnitude: a zero of the same sign.
                    <$t>::from_bits(bits & (1 << ($bits::BITS - 1)))
                } else {
                    let fraction_below_one = (1 << (fraction_bits - exponent as u32)) - 1;
                    <$t>::from_bits(bits & !fraction_below_one)
                }
            }

            #[inline]
            fn positive_difference(self, other: Self) -> Self {
                // A NaN operand makes the comparison false and the
                // subtraction NaN.
                if self <= other {
                    0.0
                } else {
                    self - other
                }
            }
        }
    )*};
}

impl_float_bits!(f32 u32, f64 u64);

#[cfg(test)]
mod tests {
    use super::FloatBits;

    const VALUES: [f64; 19] = [
        0.0,
        -0.0,
        5e-324,
        -f64::MIN_POSITIVE,
        0.5,
        -0.5,
        0.999_999_999,
        1.0,
        -1.5,
        2.5,
        -123_456.789,
        4_503_599_627_370_495.5,
        -4_503_599_627_370_496.0,
        9_007_199_254_740_994.0,
        f64::MAX,
        f64::MIN,
        f64::INFINITY,
        f64::NEG_INFINITY,
        f64::NAN,
    ];

    fn same<T: Into<f64>>(got: T, expected: T) -> bool {
        let (got, expected) = (got.into(), expected.into());
        got.to_bits() == expected.to_bits() || (got.is_nan() && expected.is_nan())
    }

    #[test]
    fn agree_with_std_on_both_widths() {
        for x in VALUES {
            assert!(same(x.abs_by_bits(), x.abs()), "abs({x:?})");
            assert!(same(x.signum_by_bits(), x.signum()), "signum({x:?})");
            assert!(same(x.trunc_by_bits(), x.trunc()), "trunc({x:?})");
            let y = x as f32;
            assert!(same(y.abs_by_bits(), y.abs()), "abs({y:?})");
            assert!(same(y.signum_by_bits(), y.signum()), "signum({y:?})");
            assert!(same(y.trunc_by_bits(), y.trunc()), "trunc({y:?})");
        }
        assert!(same(8_388_607.5f32.trunc_by_bits(), 8_388_607.0));
        assert!(same(-1e-45f32.trunc_by_bits(), -0.0));
    }
}
