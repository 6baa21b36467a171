//! Parsing numbers written in a radix from 2 to 36.

use core::num::ParseIntError;

mod bignum;
mod error;
mod float;

pub use error::{RadixFloatError, RadixFloatErrorKind};
use float::Format;

/// Numbers that can be parsed from a string in a given radix.
///
/// The implementations for the primitives panic when `radix` is not in
/// `2..=36`, as the standard library's integer parsers do.
///
/// - Integers use their standard `from_str_radix`, so the error is
///   [`ParseIntError`]: an optional `+` or `-` (for signed types), then
///   digits, with no whitespace.
/// - Floats use `str::parse` in radix 10, exponents included. In every other
///   radix they accept an optional `+` or `-`, then either one of `inf`,
///   `infinity` and `nan` in any case, or digits with at most one `.`, at
///   least one digit in all. There is no exponent notation, since `e` is a
///   digit from radix 15 on, and the three words take precedence over digits
///   (in radix 36, `"inf"` is infinity and `"0inf"` the number). The result
///   is correctly rounded to nearest, ties to even; values beyond the finite
///   range become infinite and values too small become zero. In an odd
///   radix, digits past the first 1100 significant ones only count as
///   "something nonzero follows", which could only matter for a value within
///   a relative `3^-1100` of a tie. The error is [`RadixFloatError`].
///
/// ```
/// use vexa_traits::Vexa;
///
/// assert_eq!(<i32 as Vexa>::from_str_radix("-ff", 16), Ok(-255));
/// assert_eq!(<u8 as Vexa>::from_str_radix("z", 36), Ok(35));
/// assert!(<u8 as Vexa>::from_str_radix("100", 16).is_err());
/// assert_eq!(<f64 as Vexa>::from_str_radix("-101.01", 2), Ok(-5.25));
/// assert_eq!(<f32 as Vexa>::from_str_radix("ff.8", 16), Ok(255.5));
/// assert_eq!(<f64 as Vexa>::from_str_radix("2.5e3", 10), Ok(2500.0));
/// ```
pub trait Vexa: Sized {
    /// The error returned when a string does not parse.
    type FromStrRadixErr;

    /// Parses `s` as a number written in radix `radix`.
    fn from_str_radix(s: &str, radix: u32) -> Result<Self, Self::FromStrRadixErr>;
}

fn assert_radix(radix: u32) {
    assert!(
        (2..=36).contains(&radix),
        "from_str_radix: radix must be in 2..=36, got {radix}"
    );
}

macro_rules! impl_vexa_integer {
    ($($t:ty),*) => {$(
        impl Vexa for $t {
            type FromStrRadixErr = ParseIntError;

            #[inline]
            fn from_str_radix(s: &str, radix: u32) -> Result<Self, ParseIntError> {
                <$t>::from_str_radix(s, radix)
            }
        }
    )*};
}

macro_rules! impl_vexa_float {
    ($($t:ident $bits:ident $format:expr),*) => {$(
        impl Vexa for $t {
            type FromStrRadixErr = RadixFloatError;

            fn from_str_radix(s: &str, radix: u32) -> Result<Self, RadixFloatError> {
                assert_radix(radix);
                if s.is_empty() {
                    return Err(RadixFloatErrorKind::Empty.into());
                }
                if radix == 10 {
                    return s.parse().map_err(|_| RadixFloatErrorKind::Invalid.into());
                }
                let bits = float::parse(s, radix, &$format)?;
                Ok(<$t>::from_bits(bits as $bits))
            }
        }
    )*};
}

impl_vexa_integer!(i8, i16, i32, i64, i128, isize, u8, u16, u32, u64, u128, usize);
impl_vexa_float!(f32 u32 Format::BINARY32, f64 u64 Format::BINARY64);

#[cfg(test)]
mod tests {
    use super::*;

    fn f64_radix(s: &str, radix: u32) -> Result<f64, RadixFloatErrorKind> {
        <f64 as Vexa>::from_str_radix(s, radix).map_err(|e| e.kind())
    }

    fn f32_radix(s: &str, radix: u32) -> Result<f32, RadixFloatErrorKind> {
        <f32 as Vexa>::from_str_radix(s, radix).map_err(|e| e.kind())
    }

    #[test]
    fn integers_parse_in_radix_2_16_and_36() {
        assert_eq!(<i32 as Vexa>::from_str_radix("-1010", 2), Ok(-10));
        assert_eq!(<u64 as Vexa>::from_str_radix("FFffFFffFFffFFff", 16), Ok(u64::MAX));
        assert_eq!(<i128 as Vexa>::from_str_radix("-zz", 36), Ok(-1295));
        assert_eq!(<i8 as Vexa>::from_str_radix("-10000000", 2), Ok(i8::MIN));
        assert_eq!(<usize as Vexa>::from_str_radix("+7", 8), Ok(7));
    }

    #[test]
    fn integer_errors_come_from_the_standard_parser() {
        for (s, radix) in [("2", 2), ("", 16), ("-", 10), ("100", 16), ("g", 16), (" 1", 10)] {
            assert!(<u8 as Vexa>::from_str_radix(s, radix).is_err(), "{s:?} in radix {radix}");
        }
        assert!(<i8 as Vexa>::from_str_radix("-10000001", 2).is_err());
        let error: ParseIntError = <u16 as Vexa>::from_str_radix("x", 10).unwrap_err();
        assert_eq!(error, "x".parse::<u16>().unwrap_err());
    }

    #[test]
    #[should_panic(expected = "radix must be in 2..=36")]
    fn float_radix_above_36_panics() {
        let _ = f64_radix("1", 37);
    }

    #[test]
    #[should_panic]
    fn integer_radix_below_2_panics() {
        let _ = <u32 as Vexa>::from_str_radix("0", 1);
    }

    #[test]
    fn floats_parse_digits_sign_and_point() {
        let cases: [(&str, u32, f64); 14] = [
            ("101.01", 2, 5.25),
            ("-0.1", 2, -0.5),
            ("+11", 2, 3.0),
            ("1.", 2, 1.0),
            (".1", 2, 0.5),
            ("00000.0001", 2, 0.0625),
            ("ff.8", 16, 255.5),
            ("FF.C", 16, 255.75),
            ("0.0001", 16, 1.0 / 65536.0),
            ("z.i", 36, 35.5),
            ("Zz", 36, 1295.0),
            ("0inf", 36, 24171.0),
            ("12.5", 8, 10.625),
            ("-0.2", 4, -0.5),
        ];
        for (s, radix, expected) in cases {
            assert_eq!(f64_radix(s, radix), Ok(expected), "{s:?} in radix {radix}");
        }
        assert_eq!(f32_radix("-ff.8", 16), Ok(-255.5));
        assert_eq!(f64_radix("-0", 2).map(f64::to_bits), Ok((-0.0f64).to_bits()));
        assert_eq!(f32_radix("-0.000", 16).map(f32::to_bits), Ok((-0.0f32).to_bits()));
    }

    #[test]
    fn floats_accept_the_special_words_in_any_case_and_radix() {
        for radix in [2, 16, 36] {
            assert_eq!(f64_radix("inf", radix), Ok(f64::INFINITY));
            assert_eq!(f64_radix("-Infinity", radix), Ok(f64::NEG_INFINITY));
            assert_eq!(f32_radix("+INF", radix), Ok(f32::INFINITY));
            assert!(f64_radix("NaN", radix).unwrap().is_nan());
            assert!(f32_radix("nan", radix).unwrap().is_nan());
        }
        assert_eq!(f64_radix("infinit", 36), Ok(40_598_868_629.0));
        assert_eq!(f64_radix("infinit", 16), Err(RadixFloatErrorKind::Invalid));
    }

    #[test]
    fn floats_refuse_malformed_input() {
        let invalid = ["-", "+", ".", "-.", "1.2.3", "12", "1e5", "0x1", " 1", "1 ", "--1", "1_0", "é"];
        for s in invalid {
            assert_eq!(f64_radix(s, 2), Err(RadixFloatErrorKind::Invalid), "{s:?}");
        }
        assert_eq!(f64_radix("g", 16), Err(RadixFloatErrorKind::Invalid));
        assert_eq!(f32_radix("", 16), Err(RadixFloatErrorKind::Empty));
        assert_eq!(f64_radix("", 10), Err(RadixFloatErrorKind::Empty));
        assert_eq!(f64_radix("abc", 10), Err(RadixFloatErrorKind::Invalid));
        let empty = <f64 as Vexa>::from_str_radix("", 2).unwrap_err();
        assert_eq!(empty.to_string(), "cannot parse float from empty string");
    }

    #[test]
    fn radix_10_is_the_standard_parser() {
        for s in ["1e3", "-2.5E-3", "0.1", "inf", "1.7976931348623157e308", "4.9e-324", "1e400"] {
            assert_eq!(f64_radix(s, 10), Ok(s.parse::<f64>().unwrap()), "{s}");
        }
        assert_eq!(f32_radix("0.1", 10), Ok(0.1));
    }

    #[test]
    fn binary_halfway_cases_round_to_even_and_cut_digits_break_ties() {
        let two_pow_53 = 9_007_199_254_740_992.0;
        let zeros = |n: usize| "0".repeat(n);
        // 2^53 + 1 and 2^53 + 3 lie halfway between neighbours 2 apart.
        assert_eq!(f64_radix(&format!("1{}1", zeros(52)), 2), Ok(two_pow_53));
        assert_eq!(f64_radix(&format!("1{}11", zeros(51)), 2), Ok(two_pow_53 + 4.0));
        // A nonzero digit far past the significant ones lifts the tie.
        let lifted = format!("1{}1.{}1", zeros(52), zeros(3000));
        assert_eq!(f64_radix(&lifted, 2), Ok(two_pow_53 + 2.0));
        let lifted_small = format!("0.1{}1{}1", zeros(52), zeros(3000));
        assert_eq!(f64_radix(&lifted_small, 2), Ok((two_pow_53 + 2.0) / two_pow_53 / 2.0));
        // In hexadecimal, 0x1000001 (2^24 + 1) is an f32 tie.
        assert_eq!(f32_radix("1000001", 16), Ok(16_777_216.0));
        assert_eq!(f32_radix("1000003", 16), Ok(16_777_220.0));
        assert_eq!(f32_radix("1000001.00000000000000000000000001", 16), Ok(16_777_218.0));
    }

    #[test]
    fn non_binary_radices_round_correctly() {
        // IEEE division is correctly rounded, so these are the exact answers.
        let cases: [(&str, u32, f64); 6] = [
            ("0.1", 3, 1.0 / 3.0),
            ("0.2", 3, 2.0 / 3.0),
            ("0.1", 7, 1.0 / 7.0),
            ("0.1", 36, 1.0 / 36.0),
            ("1.1", 5, 6.0 / 5.0),
            ("-10.01", 6, -(36.0 * 6.0 + 1.0) / 36.0),
        ];
        for (s, radix, expected) in cases {
            assert_eq!(f64_radix(s, radix), Ok(expected), "{s:?} in radix {radix}");
        }
        assert_eq!(f32_radix("0.1", 3), Ok(1.0 / 3.0));
        assert_eq!(f32_radix("0.1", 7), Ok(1.0 / 7.0));
        // 1/3 with many more ternary digits than an f64 holds still rounds the same way.
        assert_eq!(f64_radix(&format!("0.{}", "1".repeat(2000)), 3), Ok(0.5));
    }

    #[test]
    fn floats_overflow_to_infinity_at_the_rounding_boundary() {
        let zeros = |n: usize| "0".repeat(n);
        assert_eq!(f64_radix(&format!("1{}", zeros(1023)), 2), Ok(2f64.powi(1023)));
        assert_eq!(f64_radix(&format!("-1{}", zeros(1024)), 2), Ok(f64::NEG_INFINITY));
        // f32::MAX is 0xffffff * 16^26; halfway above it rounds up to infinity.
        assert_eq!(f32_radix(&format!("ffffff{}", zeros(26)), 16), Ok(f32::MAX));
        assert_eq!(f32_radix(&format!("ffffff7{}", "f".repeat(25)), 16), Ok(f32::MAX));
        assert_eq!(f32_radix(&format!("ffffff8{}", zeros(25)), 16), Ok(f32::INFINITY));
        assert_eq!(f64_radix(&format!("1{}", zeros(100_000)), 36), Ok(f64::INFINITY));
    }

    #[test]
    fn floats_underflow_through_subnormals_to_zero() {
        let zeros = |n: usize| "0".repeat(n);
        let min_subnormal = f64::from_bits(1);
        assert_eq!(f64_radix(&format!("0.{}1", zeros(1073)), 2), Ok(min_subnormal));
        // 2^-1075 is half the smallest subnormal: the tie goes to zero, anything above it does not.
        assert_eq!(f64_radix(&format!("0.{}1", zeros(1074)), 2), Ok(0.0));
        assert_eq!(f64_radix(&format!("0.{}11", zeros(1074)), 2), Ok(min_subnormal));
        assert_eq!(f64_radix(&format!("0.{}11", zeros(1073)), 2), Ok(f64::from_bits(2)));
        // The largest subnormal plus half a unit carries into the smallest normal.
        let largest_subnormal_and_a_half = format!("0.{}{}1", zeros(1022), "1".repeat(52));
        assert_eq!(f64_radix(&largest_subnormal_and_a_half, 2), Ok(f64::MIN_POSITIVE));
        // 2^-149, the smallest f32 subnormal, is 0.8 * 16^-37.
        assert_eq!(f32_radix(&format!("0.{}8", zeros(37)), 16), Ok(f32::from_bits(1)));
        assert_eq!(f32_radix(&format!("-0.{}1", zeros(100_000)), 3).map(f32::to_bits), Ok(0x8000_0000));
    }
}
