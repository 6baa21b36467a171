//! The little unsigned big-integer arithmetic that exact float parsing needs.
//!
//! The limbs live in a fixed array rather than on the heap, so parsing needs
//! no allocator.

/// Limbs enough for the largest value the float parser builds: a fraction of
/// 1100 kept digits in radix 33 to 36, scaled for fewer than 1100 + 1075 / 5
/// divisions by the radix, needs 1314 * 6 + 67 = 7951 bits, 249 limbs. Every
/// other radix and every integer part needs fewer.
const CAPACITY: usize = 256;

/// An unsigned integer of up to `CAPACITY` little-endian 32-bit limbs, with
/// no zero limb at the top; the limbs past `len` are zero.
#[derive(Debug, Clone, PartialEq, Eq)]
pub(crate) struct BigUint {
    limbs: [u32; CAPACITY],
    len: usize,
}

impl Default for BigUint {
    fn default() -> Self {
        BigUint { limbs: [0; CAPACITY], len: 0 }
    }
}

impl BigUint {
    pub(crate) fn is_zero(&self) -> bool {
        self.len == 0
    }

    /// `self = self * factor + addend`.
    pub(crate) fn mul_add_small(&mut self, factor: u32, addend: u32) {
        let mut carry = u64::from(addend);
        for limb in self.limbs_mut() {
            let product = u64::from(*limb) * u64::from(factor) + carry;
            *limb = product as u32;
            carry = product >> 32;
        }
        if carry != 0 {
            self.push(carry as u32);
        }
        self.trim();
    }

    /// `self = self * 2^shift`.
    pub(crate) fn shl(&mut self, shift: u64) {
        if self.is_zero() {
            return;
        }
        let limb_shift = (shift / 32) as usize;
        let bit_shift = (shift % 32) as u32;
        if bit_shift != 0 {
            let mut carry = 0;
            for limb in self.limbs_mut() {
                let shifted = (u64::from(*limb) << bit_shift) | carry;
                *limb = shifted as u32;
                carry = shifted >> 32;
            }
            if carry != 0 {
                self.push(carry as u32);
            }
        }
        self.limbs.copy_within(..self.len, limb_shift);
        self.limbs[..limb_shift].fill(0);
        self.len += limb_shift;
    }

    /// `self = self / divisor`, returning the remainder. `divisor` must not be 0.
    pub(crate) fn div_rem_small(&mut self, divisor: u32) -> u32 {
        let divisor = u64::from(divisor);
        let mut remainder = 0;
        for limb in self.limbs_mut().iter_mut().rev() {
            let current = (remainder << 32) | u64::from(*limb);
            *limb = (current / divisor) as u32;
            remainder = current % divisor;
        }
        self.trim();
        remainder as u32
    }

    /// The number of significant bits; 0 for zero.
    pub(crate) fn bit_len(&self) -> u64 {
        match self.limbs().last() {
            Some(top) => self.len as u64 * 32 - u64::from(top.leading_zeros()),
            None => 0,
        }
    }

    /// Bit `index`, counted from the least significant; false beyond the top.
    pub(crate) fn bit(&self, index: u64) -> bool {
        match self.limbs().get((index / 32) as usize) {
            Some(limb) => (limb >> (index % 32)) & 1 == 1,
            None => false,
        }
    }

    /// Whether any bit below `index` is set.
    pub(crate) fn any_bit_below(&self, index: u64) -> bool {
        let whole = ((index / 32) as usize).min(self.len);
        if self.limbs[..whole].iter().any(|&l| l != 0) {
            return true;
        }
        let partial = (index % 32) as u32;
        match self.limbs().get(whole) {
            Some(limb) => partial != 0 && limb & ((1 << partial) - 1) != 0,
            None => false,
        }
    }

    /// The `count` bits starting at bit `start`, as an integer; `count <= 64`.
    pub(crate) fn bits(&self, start: u64, count: u32) -> u64 {
        debug_assert!(count <= 64);
        (0..count).rev().fold(0, |acc, i| (acc << 1) | u64::from(self.bit(start + u64::from(i))))
    }

    fn limbs(&self) -> &[u32] {
        &self.limbs[..self.len]
    }

    fn limbs_mut(&mut self) -> &mut [u32] {
        &mut self.limbs[..self.len]
    }

    fn push(&mut self, limb: u32) {
        self.limbs[self.len] = limb;
        self.len += 1;
    }

    fn trim(&mut self) {
        while self.limbs().last() == Some(&0) {
            self.len -= 1;
        }
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    fn from_u128(mut n: u128) -> BigUint {
        let mut big = BigUint::default();
        while n != 0 {
            big.push(n as u32);
            n >>= 32;
        }
        big
    }

    fn to_u128(big: &BigUint) -> u128 {
        big.limbs().iter().rev().fold(0, |acc, &l| (acc << 32) | u128::from(l))
    }

    #[test]
    fn arithmetic_agrees_with_u128_across_limb_boundaries() {
        let mut big = BigUint::default();
        let mut expected: u128 = 0;
        for digit in [35u32, 0, 17, 35, 1, 0, 0, 9, 35, 35, 2, 7, 30, 0, 35, 1, 4, 8, 2, 3, 11] {
            big.mul_add_small(36, digit);
            expected = expected * 36 + u128::from(digit);
            assert_eq!(to_u128(&big), expected);
        }
        assert_eq!(big.bit_len(), u64::from(128 - expected.leading_zeros()));

        let mut shifted = from_u128(0xDEAD_BEEF);
        shifted.shl(67);
        assert_eq!(to_u128(&shifted), 0xDEAD_BEEF << 67);
        assert_eq!(shifted.bits(67, 32), 0xDEAD_BEEF);
        assert!(shifted.bit(67) && !shifted.bit(66) && !shifted.bit(500));
        assert!(!shifted.any_bit_below(67) && shifted.any_bit_below(68));

        let mut quotient = from_u128(expected);
        assert_eq!(u128::from(quotient.div_rem_small(7)), expected % 7);
        assert_eq!(to_u128(&quotient), expected / 7);
    }

    #[test]
    fn zero_stays_normalised() {
        let mut zero = BigUint::default();
        zero.mul_add_small(10, 0);
        zero.shl(100);
        assert!(zero.is_zero());
        assert_eq!(zero.bit_len(), 0);
        let mut one = from_u128(1);
        assert_eq!(one.div_rem_small(3), 1);
        assert!(one.is_zero());
    }
}
