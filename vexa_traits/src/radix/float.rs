//! Parsing of floats written in a radix from 2 to 36, correctly rounded to
//! nearest, ties to even.
//!
//! The digits are read into an exact integer `N` and a radix exponent `e`
//! with value `N * radix^e`; for `e < 0` the integer is scaled by a power of
//! two and divided by the radix `-e` times, keeping track of any remainder.
//! The rounding then reads only the top bits and whether anything nonzero
//! lies below them.

use super::bignum::BigUint;
use super::error::RadixFloatErrorKind;

/// An IEEE 754 binary interchange format.
pub(crate) struct Format {
    fraction_bits: u32,
    exponent_bits: u32,
}

impl Format {
    pub(crate) const BINARY32: Format = Format { fraction_bits: 23, exponent_bits: 8 };
    pub(crate) const BINARY64: Format = Format { fraction_bits: 52, exponent_bits: 11 };

    fn bias(&self) -> i64 {
        (1 << (self.exponent_bits - 1)) - 1
    }

    /// The exponent of the smallest normal values.
    fn min_exponent(&self) -> i64 {
        1 - self.bias()
    }

    /// The exponent of the largest finite values.
    fn max_exponent(&self) -> i64 {
        self.bias()
    }

    fn sign_bit(&self) -> u64 {
        1 << (self.fraction_bits + self.exponent_bits)
    }

    fn infinity(&self) -> u64 {
        ((1 << self.exponent_bits) - 1) << self.fraction_bits
    }

    fn quiet_nan(&self) -> u64 {
        self.infinity() | 1 << (self.fraction_bits - 1)
    }
}

/// Digits past this many significant ones only tell whether the value lies
/// above the kept ones. In an even radix every rounding boundary of `f64` has
/// a finite expansion of fewer significant digits (under 900, the longest
/// being radix 34), so the cut never changes a result; in an odd radix the
/// boundaries have no finite expansion, and the cut could only matter for a
/// value within a relative `3^-1100` of one.
const MAX_SIGNIFICANT_DIGITS: usize = 1100;

/// Parses `s` (an optional sign, then `inf`, `infinity` or `nan` in any case,
/// or digits with at most one `.`) into the bits of a value of `format`.
pub(crate) fn parse(s: &str, radix: u32, format: &Format) -> Result<u64, RadixFloatErrorKind> {
    let (negative, body) = match s.as_bytes().first() {
        Some(b'-') => (true, &s[1..]),
        Some(b'+') => (false, &s[1..]),
        _ => (false, s),
    };
    let sign = if negative { format.sign_bit() } else { 0 };
    // Checked before the digits: from radix 24 on, these words are numbers too.
    if body.eq_ignore_ascii_case("inf") || body.eq_ignore_ascii_case("infinity") {
        return Ok(sign | format.infinity());
    }
    if body.eq_ignore_ascii_case("nan") {
        return Ok(sign | format.quiet_nan());
    }
    // One `Digits`, filled and rounded in place: its big integer is the
    // largest thing on the stack, so it is never moved or copied.
    let mut digits = Digits::new(radix);
    digits.scan(body)?;
    Ok(sign | digits.round(format))
}

/// A number `significand * radix^exponent`, plus something below the last
/// kept digit when `truncated_nonzero`.
struct Digits {
    radix: u32,
    significand: BigUint,
    kept: usize,
    exponent: i64,
    truncated_nonzero: bool,
}

impl Digits {
    fn new(radix: u32) -> Self {
        Digits {
            radix,
            significand: BigUint::default(),
            kept: 0,
            exponent: 0,
            truncated_nonzero: false,
        }
    }

    fn scan(&mut self, body: &str) -> Result<(), RadixFloatErrorKind> {
        let mut seen_point = false;
        let mut seen_digit = false;
        for byte in body.bytes() {
            if byte == b'.' && !seen_point {
                seen_point = true;
                continue;
            }
            let digit = char::from(byte).to_digit(self.radix).ok_or(RadixFloatErrorKind::Invalid)?;
            seen_digit = true;
            self.push(digit, seen_point);
        }
        if seen_digit {
            Ok(())
        } else {
            Err(RadixFloatErrorKind::Invalid)
        }
    }

    fn push(&mut self, digit: u32, fractional: bool) {
        if self.kept == 0 && digit == 0 {
            // A leading zero only shifts the position of what follows.
            if fractional {
                self.exponent -= 1;
            }
        } else if self.kept < MAX_SIGNIFICANT_DIGITS {
            self.significand.mul_add_small(self.radix, digit);
            self.kept += 1;
            if fractional {
                self.exponent -= 1;
            }
        } else {
            if !fractional {
                self.exponent += 1;
            }
            self.truncated_nonzero |= digit != 0;
        }
    }

    /// The bits of the magnitude, rounded to nearest, ties to even.
    fn round(&mut self, format: &Format) -> u64 {
        if self.significand.is_zero() {
            return 0;
        }
        let floor_log2 = i64::from(31 - self.radix.leading_zeros());
        let ceil_log2 = i64::from(32 - (self.radix - 1).leading_zeros());

        // The value lies in [radix^lead, radix^(lead + 1)), which is at least
        // 2^(lead * floor_log2) and, for lead < 0, below 2^((lead + 1) * floor_log2).
        // Clear overflows and underflows are settled here, which also bounds
        // the arithmetic below for absurdly long inputs.
        let lead = self.kept as i64 - 1 + self.exponent;
        if lead.saturating_mul(floor_log2) > format.max_exponent() {
            return format.infinity();
        }
        let below_half_of_smallest = format.min_exponent() - i64::from(format.fraction_bits) - 1;
        if (lead + 1).saturating_mul(floor_log2) <= below_half_of_smallest {
            return 0;
        }

        let scaled = &mut self.significand;
        if self.exponent >= 0 {
            for _ in 0..self.exponent {
                scaled.mul_add_small(self.radix, 0);
            }
            round_to_bits(scaled, 0, self.truncated_nonzero, format)
        } else {
            let divisions = -self.exponent;
            // Enough scaling for a quotient of at least 66 bits: every kept
            // bit, the rounding bit, and room below it.
            let shift = (divisions * ceil_log2 + 67 - scaled.bit_len() as i64).max(0);
            scaled.shl(shift as u64);
            let mut inexact = self.truncated_nonzero;
            for _ in 0..divisions {
                inexact |= scaled.div_rem_small(self.radix) != 0;
            }
            round_to_bits(scaled, -shift, inexact, format)
        }
    }
}

/// Rounds `value * 2^scale`, plus some positive amount below one unit of
/// `value` when `inexact`, to the nearest value of `format`, ties to even, and
/// returns its bits. `value` must not be zero.
fn round_to_bits(value: &BigUint, scale: i64, inexact: bool, format: &Format) -> u64 {
    let precision = i64::from(format.fraction_bits) + 1;
    let len = value.bit_len() as i64;
    let exponent = len - 1 + scale;
    if exponent > format.max_exponent() {
        return format.infinity();
    }
    let subnormal = exponent < format.min_exponent();
    let kept = if subnormal {
        precision - (format.min_exponent() - exponent)
    } else {
        precision
    };
    let dropped = len - kept;
    let mut mantissa = if dropped <= 0 {
        // Every bit is kept, and nothing can lie below: quotients are always
        // longer than this, and an integer this short was never cut.
        debug_assert!(!inexact);
        value.bits(0, len as u32) << -dropped
    } else {
        let truncated = if kept > 0 { value.bits(dropped as u64, kept as u32) } else { 0 };
        let half = value.bit(dropped as u64 - 1);
        let above_half = inexact || value.any_bit_below(dropped as u64 - 1);
        truncated + u64::from(half && (above_half || truncated & 1 == 1))
    };
    if subnormal {
        // The exponent field is zero; a carry out of the top fraction bit
        // turns the value into the smallest normal one, as it should.
        return mantissa;
    }
    let mut biased = exponent + format.bias();
    if mantissa >> precision != 0 {
        mantissa >>= 1;
        biased += 1;
    }
    if biased > 2 * format.bias() {
        return format.infinity();
    }
    (biased as u64) << format.fraction_bits | (mantissa & ((1 << format.fraction_bits) - 1))
}

#[cfg(test)]
mod tests {
    use super::*;

    // The standard library's decimal parser is correctly rounded, so the
    // general algorithm run in radix 10 must agree with it bit for bit.
    fn agrees_with_std(s: &str) {
        let f64_bits = parse(s, 10, &Format::BINARY64).unwrap();
        assert_eq!(f64_bits, s.parse::<f64>().unwrap().to_bits(), "f64 {s}");
        let f32_bits = parse(s, 10, &Format::BINARY32).unwrap();
        assert_eq!(f32_bits, u64::from(s.parse::<f32>().unwrap().to_bits()), "f32 {s}");
    }

    /// The exact decimal expansion of `odd * 2^-exponent`.
    fn exact_decimal(odd: u64, exponent: u32) -> String {
        let mut n = BigUint::default();
        n.mul_add_small(1, (odd >> 32) as u32);
        n.shl(32);
        n.mul_add_small(1, odd as u32);
        for _ in 0..exponent {
            n.mul_add_small(5, 0);
        }
        let mut digits = Vec::new();
        while !n.is_zero() {
            digits.push(char::from_digit(n.div_rem_small(10), 10).unwrap());
        }
        while digits.len() <= exponent as usize {
            digits.push('0');
        }
        digits.reverse();
        let (int, frac) = digits.split_at(digits.len() - exponent as usize);
        format!("{}.{}", int.iter().collect::<String>(), frac.iter().collect::<String>())
    }

    #[test]
    fn the_longest_fractions_that_reach_the_division_fit_in_every_radix() {
        // 1100 kept digits, then as many leading zeros as the early underflow
        // check lets through: the most divisions, so the widest dividend.
        for radix in 2..=36u32 {
            let floor_log2 = 31 - radix.leading_zeros() as usize;
            for (format, below_half) in [(&Format::BINARY64, 1075), (&Format::BINARY32, 150)] {
                let zeros = (below_half + floor_log2 - 1) / floor_log2 - 1;
                let top = char::from_digit(radix - 1, radix).unwrap();
                let digits: String = core::iter::repeat(top).take(MAX_SIGNIFICANT_DIGITS + 1).collect();
                let fraction = format!("0.{}{digits}", "0".repeat(zeros));
                let bits = parse(&fraction, radix, format).unwrap();
                assert!(bits < 1 << format.fraction_bits, "radix {radix}: not subnormal");
            }
        }
    }

    #[test]
    fn pseudo_random_decimals_agree_with_std() {
        let mut state: u64 = 0x9E37_79B9_7F4A_7C15;
        let mut next = move || {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            state
        };
        for _ in 0..3000 {
            let len = 1 + next() % 45;
            let point = next() % (len + 1);
            let mut s = String::new();
            for i in 0..len {
                if i == point {
                    s.push('.');
                }
                s.push(char::from_digit((next() % 10) as u32, 10).unwrap());
            }
            agrees_with_std(&s);
        }
    }

    #[test]
    fn exact_halfway_decimals_agree_with_std_on_either_side() {
        let halfway_points = [
            (3, 1075),                      // between the two smallest f64 subnormals
            ((1 << 53) - 1, 1075),          // between the largest f64 subnormal and the smallest normal
            ((1 << 53) + 1, 60),            // between two normal f64 values
            (3, 150),                       // between the two smallest f32 subnormals
            ((1 << 25) - 1, 127 + 24),      // f32: largest subnormal to smallest normal
            ((1 << 24) + 1, 30),            // between two normal f32 values
        ];
        for (odd, exponent) in halfway_points {
            let tie = exact_decimal(odd, exponent);
            agrees_with_std(&tie);
            agrees_with_std(&format!("{tie}1"));
            // Beyond the kept digits, a far-away nonzero digit still lifts the tie.
            agrees_with_std(&format!("{tie}{}1", "0".repeat(1500)));
            let below = format!("{}4{}", &tie[..tie.len() - 1], "9".repeat(1500));
            agrees_with_std(&below);
        }
    }
}
