//! Checked conversions between a type and the primitive numbers.

use crate::float_bits::FloatBits;

/// Conversion from the primitive numbers, returning `None` when the number has
/// no counterpart in `Self`.
///
/// Only [`from_i64`](Self::from_i64) and [`from_u64`](Self::from_u64) are
/// required. Every other method has a default that reaches the value through
/// those two: it calls `from_i64` when the number fits `i64`, `from_u64` when
/// it is above `i64::MAX` and fits `u64`, and returns `None` otherwise. The
/// float defaults first truncate toward zero, so a type that holds fractions
/// must define them itself.
///
/// ```
/// use vexa_traits::FromPrimitive;
///
/// #[derive(Debug, PartialEq)]
/// enum Level { Low = 1, High = 2 }
///
/// impl FromPrimitive for Level {
///     fn from_i64(n: i64) -> Option<Self> {
///         match n {
///             1 => Some(Level::Low),
///             2 => Some(Level::High),
///             _ => None,
///         }
///     }
///     fn from_u64(n: u64) -> Option<Self> {
///         i64::try_from(n).ok().and_then(Self::from_i64)
///     }
/// }
///
/// assert_eq!(Level::from_u8(2), Some(Level::High));
/// assert_eq!(Level::from_f64(1.7), Some(Level::Low));
/// assert_eq!(Level::from_i128(1 << 70), None);
/// assert_eq!(u8::from_i32(256), None);
/// ```
pub trait FromPrimitive: Sized {
    /// Converts an `i64`, or returns `None` if it has no counterpart.
    fn from_i64(n: i64) -> Option<Self>;

    /// Converts a `u64`, or returns `None` if it has no counterpart.
    fn from_u64(n: u64) -> Option<Self>;

    /// Converts an `isize`. The default goes through `from_i64`.
    #[inline]
    fn from_isize(n: isize) -> Option<Self> {
        i64::try_from(n).ok().and_then(Self::from_i64)
    }

    /// Converts an `i8`. The default goes through `from_i64`.
    #[inline]
    fn from_i8(n: i8) -> Option<Self> {
        Self::from_i64(n.into())
    }

    /// Converts an `i16`. The default goes through `from_i64`.
    #[inline]
    fn from_i16(n: i16) -> Option<Self> {
        Self::from_i64(n.into())
    }

    /// Converts an `i32`. The default goes through `from_i64`.
    #[inline]
    fn from_i32(n: i32) -> Option<Self> {
        Self::from_i64(n.into())
    }

    /// Converts an `i128`. The default uses `from_i64` when the number fits
    /// `i64`, `from_u64` when it fits `u64` only, and is `None` otherwise.
    #[inline]
    fn from_i128(n: i128) -> Option<Self> {
        match i64::try_from(n) {
            Ok(n) => Self::from_i64(n),
            Err(_) => u64::try_from(n).ok().and_then(Self::from_u64),
        }
    }

    /// Converts a `usize`. The default goes through `from_u64`.
    #[inline]
    fn from_usize(n: usize) -> Option<Self> {
        u64::try_from(n).ok().and_then(Self::from_u64)
    }

    /// Converts a `u8`. The default goes through `from_u64`.
    #[inline]
    fn from_u8(n: u8) -> Option<Self> {
        Self::from_u64(n.into())
    }

    /// Converts a `u16`. The default goes through `from_u64`.
    #[inline]
    fn from_u16(n: u16) -> Option<Self> {
        Self::from_u64(n.into())
    }

    /// Converts a `u32`. The default goes through `from_u64`.
    #[inline]
    fn from_u32(n: u32) -> Option<Self> {
        Self::from_u64(n.into())
    }

    /// Converts a `u128`. The default goes through `from_u64` and is `None`
    /// above `u64::MAX`.
    #[inline]
    fn from_u128(n: u128) -> Option<Self> {
        u64::try_from(n).ok().and_then(Self::from_u64)
    }

    /// Converts an `f32`. The default widens it to `f64`, which is exact, and
    /// calls `from_f64`.
    #[inline]
    fn from_f32(n: f32) -> Option<Self> {
        Self::from_f64(n.into())
    }

    /// Converts an `f64`. The default truncates toward zero and passes the
    /// integer to `from_i64` or `from_u64`; NaN, infinities and values
    /// outside the range of both give `None`.
    #[inline]
    fn from_f64(n: f64) -> Option<Self> {
        match i64::checked_cast(n) {
            Some(n) => Self::from_i64(n),
            None => u64::checked_cast(n).and_then(Self::from_u64),
        }
    }
}

/// Conversion to the primitive numbers, returning `None` when the value has
/// no counterpart in the target type.
///
/// Only [`to_i64`](Self::to_i64) is required. The defaults see the value only
/// through `to_i64` and `to_u64`:
///
/// - `to_u64` converts the result of `to_i64`, so it is `None` for negative
///   values and for values that `to_i64` cannot express; a type with values
///   above `i64::MAX` must define it;
/// - the other signed targets narrow `to_i64`, the other unsigned targets
///   narrow `to_u64`;
/// - `to_i128` uses `to_i64` and falls back to `to_u64`; `to_u128` uses
///   `to_u64`;
/// - `to_f32` and `to_f64` round the integer from `to_i64` (or, failing
///   that, from `to_u64`) to nearest, rounding only once.
///
/// ```
/// use vexa_traits::ToPrimitive;
///
/// struct Celsius(i64);
///
/// impl ToPrimitive for Celsius {
///     fn to_i64(&self) -> Option<i64> {
///         Some(self.0)
///     }
/// }
///
/// assert_eq!(Celsius(-40).to_i8(), Some(-40));
/// assert_eq!(Celsius(-40).to_u32(), None);
/// assert_eq!(Celsius(300).to_f32(), Some(300.0));
/// assert_eq!(2.9f64.to_i32(), Some(2));
/// assert_eq!(f64::NAN.to_u8(), None);
/// ```
pub trait ToPrimitive {
    /// Converts to an `i64`, or returns `None` if the value does not fit.
    fn to_i64(&self) -> Option<i64>;

    /// Converts to a `u64`. The default narrows `to_i64`.
    #[inline]
    fn to_u64(&self) -> Option<u64> {
        self.to_i64().and_then(|n| u64::try_from(n).ok())
    }

    /// Converts to an `isize`. The default narrows `to_i64`.
    #[inline]
    fn to_isize(&self) -> Option<isize> {
        self.to_i64().and_then(|n| isize::try_from(n).ok())
    }

    /// Converts to an `i8`. The default narrows `to_i64`.
    #[inline]
    fn to_i8(&self) -> Option<i8> {
        self.to_i64().and_then(|n| i8::try_from(n).ok())
    }

    /// Converts to an `i16`. The default narrows `to_i64`.
    #[inline]
    fn to_i16(&self) -> Option<i16> {
        self.to_i64().and_then(|n| i16::try_from(n).ok())
    }

    /// Converts to an `i32`. The default narrows `to_i64`.
    #[inline]
    fn to_i32(&self) -> Option<i32> {
        self.to_i64().and_then(|n| i32::try_from(n).ok())
    }

    /// Converts to an `i128`. The default uses `to_i64`, then `to_u64`.
    #[inline]
    fn to_i128(&self) -> Option<i128> {
        match self.to_i64() {
            Some(n) => Some(n.into()),
            None => self.to_u64().map(Into::into),
        }
    }

    /// Converts to a `usize`. The default narrows `to_u64`.
    #[inline]
    fn to_usize(&self) -> Option<usize> {
        self.to_u64().and_then(|n| usize::try_from(n).ok())
    }

    /// Converts to a `u8`. The default narrows `to_u64`.
    #[inline]
    fn to_u8(&self) -> Option<u8> {
        self.to_u64().and_then(|n| u8::try_from(n).ok())
    }

    /// Converts to a `u16`. The default narrows `to_u64`.
    #[inline]
    fn to_u16(&self) -> Option<u16> {
        self.to_u64().and_then(|n| u16::try_from(n).ok())
    }

    /// Converts to a `u32`. The default narrows `to_u64`.
    #[inline]
    fn to_u32(&self) -> Option<u32> {
        self.to_u64().and_then(|n| u32::try_from(n).ok())
    }

    /// Converts to a `u128`. The default widens `to_u64`.
    #[inline]
    fn to_u128(&self) -> Option<u128> {
        self.to_u64().map(Into::into)
    }

    /// Converts to an `f32`. The default rounds the integer from `to_i64` or
    /// `to_u64` to nearest.
    #[inline]
    fn to_f32(&self) -> Option<f32> {
        match self.to_i64() {
            Some(n) => f32::checked_cast(n),
            None => self.to_u64().and_then(f32::checked_cast),
        }
    }

    /// Converts to an `f64`. The default rounds the integer from `to_i64` or
    /// `to_u64` to nearest.
    #[inline]
    fn to_f64(&self) -> Option<f64> {
        match self.to_i64() {
            Some(n) => f64::checked_cast(n),
            None => self.to_u64().and_then(f64::checked_cast),
        }
    }
}

/// Generic conversion from any [`ToPrimitive`] value.
///
/// For the primitives, `<P as VexaCast>::from(n)` is `n.to_P()`.
///
/// With this trait in scope, `P::from(n)` is ambiguous with [`From::from`];
/// name the trait, as in `<P as VexaCast>::from(n)`.
///
/// ```
/// use vexa_traits::VexaCast;
///
/// assert_eq!(<u8 as VexaCast>::from(300i32), None);
/// assert_eq!(<i32 as VexaCast>::from(-7.9f64), Some(-7));
/// assert_eq!(<f32 as VexaCast>::from(16_777_217u64), Some(16_777_216.0));
/// ```
pub trait VexaCast: Sized {
    /// Converts `n`, or returns `None` if its value has no counterpart in
    /// `Self`.
    fn from<T: ToPrimitive>(n: T) -> Option<Self>;
}

/// The conversion rules shared by every primitive pair.
trait CheckedCast<Src>: Sized {
    fn checked_cast(n: Src) -> Option<Self>;
}

macro_rules! cast_from_integers {
    ($($dst:ty),*) => {$(
        cast_from_integers!(@into $dst: i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
    )*};
    (@into $dst:ty: $($src:ty),*) => {$(
        impl CheckedCast<$src> for $dst {
            #[inline]
            fn checked_cast(n: $src) -> Option<Self> {
                Self::try_from(n).ok()
            }
        }
    )*};
}

macro_rules! cast_floats_to_integers {
    ($($dst:ty),*) => {$(
        cast_floats_to_integers!(@into $dst: f32, f64);
    )*};
    (@into $dst:ty: $($src:ty),*) => {$(
        impl CheckedCast<$src> for $dst {
            #[inline]
            fn checked_cast(n: $src) -> Option<Self> {
                // Both bounds are zero or powers of two, so exact in either
                // float type; `2^128` overflows f32 to infinity, which still
                // bounds every finite value from above.
                let lower = <$dst>::MIN as $src;
                let upper = (<$dst>::MAX / 2 + 1) as $src * 2.0;
                let truncated = n.trunc_by_bits();
                if truncated >= lower && truncated < upper {
                    Some(truncated as $dst)
                } else {
                    None
                }
            }
        }
    )*};
}

macro_rules! cast_integers_to_floats {
    ($($dst:ty),*) => {$(
        cast_integers_to_floats!(@into $dst: i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
    )*};
    (@into $dst:ty: $($src:ty),*) => {$(
        impl CheckedCast<$src> for $dst {
            #[inline]
            fn checked_cast(n: $src) -> Option<Self> {
                let rounded = n as $dst;
                rounded.is_finite().then_some(rounded)
            }
        }
    )*};
}

cast_from_integers!(i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
cast_floats_to_integers!(i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
cast_integers_to_floats!(f32, f64);

impl CheckedCast<f32> for f32 {
    #[inline]
    fn checked_cast(n: f32) -> Option<Self> {
        Some(n)
    }
}

impl CheckedCast<f64> for f64 {
    #[inline]
    fn checked_cast(n: f64) -> Option<Self> {
        Some(n)
    }
}

impl CheckedCast<f32> for f64 {
    #[inline]
    fn checked_cast(n: f32) -> Option<Self> {
        Some(n.into())
    }
}

impl CheckedCast<f64> for f32 {
    #[inline]
    fn checked_cast(n: f64) -> Option<Self> {
        let rounded = n as f32;
        if rounded.is_infinite() && n.is_finite() {
            None
        } else {
            Some(rounded)
        }
    }
}

macro_rules! impl_primitive_conversions {
    ($($t:ident),*) => {$(
        impl_primitive_conversions!(@impl $t:
            i64 from_i64 to_i64, u64 from_u64 to_u64, isize from_isize to_isize,
            i8 from_i8 to_i8, i16 from_i16 to_i16, i32 from_i32 to_i32, i128 from_i128 to_i128,
            usize from_usize to_usize, u8 from_u8 to_u8, u16 from_u16 to_u16, u32 from_u32 to_u32,
            u128 from_u128 to_u128, f32 from_f32 to_f32, f64 from_f64 to_f64);
    )*};
    (@impl $t:ident: $($prim:ident $from:ident $to:ident),*) => {
        impl FromPrimitive for $t {
            $(
                #[inline]
                fn $from(n: $prim) -> Option<Self> {
                    Self::checked_cast(n)
                }
            )*
        }

        impl ToPrimitive for $t {
            $(
                #[inline]
                fn $to(&self) -> Option<$prim> {
                    $prim::checked_cast(*self)
                }
            )*
        }
    };
}

macro_rules! impl_vexa_cast {
    ($($t:ident $to:ident),*) => {$(
        impl VexaCast for $t {
            #[inline]
            fn from<T: ToPrimitive>(n: T) -> Option<Self> {
                n.$to()
            }
        }
    )*};
}

impl_primitive_conversions!(i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize, f32, f64);

impl_vexa_cast!(
    i8 to_i8, i16 to_i16, i32 to_i32, i64 to_i64, i128 to_i128, isize to_isize,
    u8 to_u8, u16 to_u16, u32 to_u32, u64 to_u64, u128 to_u128, usize to_usize,
    f32 to_f32, f64 to_f64
);

#[cfg(test)]
mod tests {
    use super::*;

    const TWO_POW_63: f64 = 9_223_372_036_854_775_808.0;
    const TWO_POW_64: f64 = 18_446_744_073_709_551_616.0;

    #[test]
    fn integers_convert_exactly_at_the_boundaries_of_every_width() {
        macro_rules! check_bounds {
            ($($t:ident),*) => {$(
                let (min, max) = ($t::MIN, $t::MAX);
                assert_eq!($t::from_i128(min as i128), Some(min), "{} MIN", stringify!($t));
                assert_eq!($t::from_u128(max as u128), Some(max), "{} MAX", stringify!($t));
                if let Some(below) = (min as i128).checked_sub(1) {
                    assert_eq!($t::from_i128(below), None, "{} MIN - 1", stringify!($t));
                }
                if let Some(above) = (max as u128).checked_add(1) {
                    assert_eq!($t::from_u128(above), None, "{} MAX + 1", stringify!($t));
                }
                assert_eq!(min.to_i128(), Some(min as i128), "{}::MIN.to_i128()", stringify!($t));
                assert_eq!(max.to_u128(), Some(max as u128), "{}::MAX.to_u128()", stringify!($t));
            )*};
        }
        check_bounds!(i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
    }

    #[test]
    fn narrowing_and_sign_changes_between_integers() {
        assert_eq!(u8::from_i8(-1), None);
        assert_eq!(i8::from_u8(128), None);
        assert_eq!(i64::from_u64(u64::MAX), None);
        assert_eq!(u64::from_i64(i64::MIN), None);
        assert_eq!(i128::from_u128(u128::MAX), None);
        assert_eq!(u128::from_i128(-1), None);
        assert_eq!((-1i32).to_u32(), None);
        assert_eq!(u64::MAX.to_i64(), None);
        assert_eq!(u64::MAX.to_i128(), Some(u64::MAX as i128));
        assert_eq!(i128::MIN.to_i64(), None);
        assert_eq!(300u16.to_u8(), None);
        assert_eq!(255u16.to_u8(), Some(255));
    }

    #[test]
    fn floats_truncate_toward_zero_and_refuse_nan_infinity_and_overflow() {
        let to_i8: [(f64, Option<i8>); 10] = [
            (127.9, Some(127)),
            (128.0, None),
            (-128.9, Some(-128)),
            (-129.0, None),
            (-0.9, Some(0)),
            (-0.0, Some(0)),
            (2.5, Some(2)),
            (f64::NAN, None),
            (f64::INFINITY, None),
            (f64::NEG_INFINITY, None),
        ];
        for (input, expected) in to_i8 {
            assert_eq!(i8::from_f64(input), expected, "{input} to i8");
            assert_eq!(input.to_i8(), expected, "{input}.to_i8()");
        }

        let to_u8: [(f32, Option<u8>); 5] = [
            (255.99, Some(255)),
            (256.0, None),
            (-0.99, Some(0)),
            (-1.0, None),
            (f32::NAN, None),
        ];
        for (input, expected) in to_u8 {
            assert_eq!(u8::from_f32(input), expected, "{input} to u8");
        }

        let below_two_pow_63 = 9_223_372_036_854_774_784.0;
        assert_eq!(i64::from_f64(below_two_pow_63), Some(below_two_pow_63 as i64));
        assert_eq!(i64::from_f64(TWO_POW_63), None);
        assert_eq!(i64::from_f64(-TWO_POW_63), Some(i64::MIN));
        assert_eq!(u64::from_f64(TWO_POW_64), None);
        assert_eq!(u64::from_f64(18_446_744_073_709_549_568.0), Some(u64::MAX - 2047));
        assert_eq!(i32::from_f32(-2_147_483_648.0), Some(i32::MIN));
        assert_eq!(i32::from_f32(2_147_483_648.0), None);
        assert_eq!(u128::from_f32(f32::MAX), Some(f32::MAX as u128));
        assert_eq!(i128::from_f32(f32::MAX), None);
        assert_eq!(i128::from_f64(-(2f64.powi(127))), Some(i128::MIN));
        assert_eq!(u128::from_f64(2f64.powi(128)), None);
    }

    #[test]
    fn integers_round_to_nearest_when_they_become_floats() {
        assert_eq!(f32::from_u32(16_777_217), Some(16_777_216.0));
        assert_eq!(f32::from_u64(u64::MAX), Some(TWO_POW_64 as f32));
        assert_eq!(f64::from_u64(u64::MAX), Some(TWO_POW_64));
        assert_eq!(f64::from_i64(i64::MIN), Some(-TWO_POW_63));
        assert_eq!(i128::MAX.to_f32(), Some(2f32.powi(127)));
        assert_eq!(u128::MAX.to_f64(), Some(2f64.powi(128)));
        // Only u128 can exceed the range of f32, and it must not turn into infinity.
        assert_eq!(u128::MAX.to_f32(), None);
        assert_eq!(f32::from_u128(f32::MAX as u128), Some(f32::MAX));
    }

    #[test]
    fn f64_to_f32_refuses_finite_overflow_only() {
        let max: f64 = f32::MAX.into();
        let half_ulp_at_max = 2f64.powi(103);
        let cases: [(f64, Option<f32>); 8] = [
            (max, Some(f32::MAX)),
            (max + half_ulp_at_max / 2.0, Some(f32::MAX)),
            // Exactly halfway to the next power of two: ties-to-even overflows.
            (max + half_ulp_at_max, None),
            (-1e39, None),
            (f64::MAX, None),
            (f64::INFINITY, Some(f32::INFINITY)),
            (f64::NEG_INFINITY, Some(f32::NEG_INFINITY)),
            (1e-50, Some(0.0)),
        ];
        for (input, expected) in cases {
            assert_eq!(f32::from_f64(input), expected, "{input:e}");
            assert_eq!(input.to_f32(), expected, "{input:e}.to_f32()");
        }
        assert!(f32::from_f64(f64::NAN).unwrap().is_nan());
        assert!(f32::from_f64(-0.0).unwrap().is_sign_negative());
        assert!(f32::NAN.to_f64().unwrap().is_nan());
        assert_eq!(f64::from_f32(f32::MIN_POSITIVE), Some(f32::MIN_POSITIVE.into()));
    }

    /// Implements only the required conversions and records which one ran.
    #[derive(Debug, PartialEq)]
    enum Via {
        I64(i64),
        U64(u64),
    }

    impl FromPrimitive for Via {
        fn from_i64(n: i64) -> Option<Self> {
            Some(Via::I64(n))
        }
        fn from_u64(n: u64) -> Option<Self> {
            Some(Via::U64(n))
        }
    }

    #[test]
    fn from_primitive_defaults_route_through_i64_then_u64() {
        assert_eq!(Via::from_i8(-3), Some(Via::I64(-3)));
        assert_eq!(Via::from_u8(3), Some(Via::U64(3)));
        assert_eq!(Via::from_isize(isize::MIN), Some(Via::I64(isize::MIN as i64)));
        assert_eq!(Via::from_usize(usize::MAX), Some(Via::U64(usize::MAX as u64)));
        assert_eq!(Via::from_i128(i64::MIN.into()), Some(Via::I64(i64::MIN)));
        assert_eq!(Via::from_i128(i64::MAX as i128 + 1), Some(Via::U64(1 << 63)));
        assert_eq!(Via::from_i128(u64::MAX as i128 + 1), None);
        assert_eq!(Via::from_i128(i64::MIN as i128 - 1), None);
        assert_eq!(Via::from_u128(u64::MAX.into()), Some(Via::U64(u64::MAX)));
        assert_eq!(Via::from_u128(u64::MAX as u128 + 1), None);
    }

    #[test]
    fn from_primitive_float_defaults_truncate_then_route() {
        assert_eq!(Via::from_f64(2.9), Some(Via::I64(2)));
        assert_eq!(Via::from_f64(-2.9), Some(Via::I64(-2)));
        assert_eq!(Via::from_f32(-0.5), Some(Via::I64(0)));
        assert_eq!(Via::from_f64(-TWO_POW_63), Some(Via::I64(i64::MIN)));
        assert_eq!(Via::from_f64(TWO_POW_63), Some(Via::U64(1 << 63)));
        assert_eq!(Via::from_f64(TWO_POW_64), None);
        assert_eq!(Via::from_f64(-TWO_POW_63 * 1.5), None);
        assert_eq!(Via::from_f64(f64::NAN), None);
        assert_eq!(Via::from_f32(f32::INFINITY), None);
    }

    /// Implements only `to_i64`, plus `to_u64` when the value is above `i64::MAX`.
    struct Wide(i128);

    impl ToPrimitive for Wide {
        fn to_i64(&self) -> Option<i64> {
            i64::try_from(self.0).ok()
        }
        fn to_u64(&self) -> Option<u64> {
            u64::try_from(self.0).ok()
        }
    }

    /// Implements `to_i64` alone.
    struct Narrow(i64);

    impl ToPrimitive for Narrow {
        fn to_i64(&self) -> Option<i64> {
            Some(self.0)
        }
    }

    #[test]
    fn to_primitive_defaults_narrow_i64_and_u64() {
        assert_eq!(Narrow(-1).to_u64(), None);
        assert_eq!(Narrow(-1).to_u128(), None);
        assert_eq!(Narrow(-129).to_i8(), None);
        assert_eq!(Narrow(-128).to_i8(), Some(-128));
        assert_eq!(Narrow(65_535).to_u16(), Some(65_535));
        assert_eq!(Narrow(65_536).to_u16(), None);
        assert_eq!(Narrow(i64::MIN).to_i128(), Some(i64::MIN.into()));
        assert_eq!(Narrow(i64::MAX).to_usize(), usize::try_from(i64::MAX).ok());

        let above = Wide(u64::MAX.into());
        assert_eq!(above.to_i128(), Some(u64::MAX.into()));
        assert_eq!(above.to_u128(), Some(u64::MAX.into()));
        assert_eq!(above.to_isize(), None);
        assert_eq!(above.to_f64(), Some(TWO_POW_64));
        assert_eq!(Wide(1 << 64).to_i128(), None);
        assert_eq!(Wide(1 << 64).to_f32(), None);
    }

    #[test]
    fn to_primitive_float_defaults_round_once() {
        assert_eq!(Narrow((1 << 53) + 1).to_f64(), Some(9_007_199_254_740_992.0));
        // Just above an f32 tie; going through f64 first would land exactly on
        // the tie and round down to even.
        let above_tie = (1i64 << 62) + (1 << 38) + 1;
        let expected = (1u64 << 62) as f32 + (1u64 << 39) as f32;
        assert_ne!(above_tie as f64 as f32, expected);
        assert_eq!(Narrow(above_tie).to_f32(), Some(expected));
        assert_eq!(Narrow(-5).to_f32(), Some(-5.0));
    }

    #[test]
    fn vexa_cast_uses_the_argument_s_conversion() {
        assert_eq!(<u8 as VexaCast>::from(255u64), Some(255));
        assert_eq!(<u8 as VexaCast>::from(-1i8), None);
        assert_eq!(<i64 as VexaCast>::from(-3.99f32), Some(-3));
        assert_eq!(<u32 as VexaCast>::from(f64::NAN), None);
        assert_eq!(<f64 as VexaCast>::from(Narrow(7)), Some(7.0));
        assert_eq!(<f32 as VexaCast>::from(1e300f64), None);
        assert_eq!(<i128 as VexaCast>::from(Wide(u64::MAX.into())), Some(u64::MAX.into()));
    }
}
