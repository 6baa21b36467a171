//! The error of parsing a float in a given radix.

use core::fmt;

/// The error of parsing a float in a given radix.
///
/// ```
/// use vexa_traits::{RadixFloatErrorKind, Vexa};
///
/// let error = <f64 as Vexa>::from_str_radix("1.2.3", 2).unwrap_err();
/// assert_eq!(error.kind(), RadixFloatErrorKind::Invalid);
/// assert_eq!(error.to_string(), "invalid float literal");
/// ```
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct RadixFloatError {
    kind: RadixFloatErrorKind,
}

/// What made a float fail to parse.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
#[non_exhaustive]
pub enum RadixFloatErrorKind {
    /// The string was empty.
    Empty,
    /// The string was not a number in the radix: a character that is not a
    /// digit of the radix, a second `.`, no digit at all, or a sign alone.
    Invalid,
}

impl RadixFloatError {
    /// Returns what made the string fail to parse.
    pub fn kind(&self) -> RadixFloatErrorKind {
        self.kind
    }
}

impl From<RadixFloatErrorKind> for RadixFloatError {
    fn from(kind: RadixFloatErrorKind) -> Self {
        RadixFloatError { kind }
    }
}

impl fmt::Display for RadixFloatError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(match self.kind {
            RadixFloatErrorKind::Empty => "cannot parse float from empty string",
            RadixFloatErrorKind::Invalid => "invalid float literal",
        })
    }
}

#[cfg(feature = "std")]
impl std::error::Error for RadixFloatError {}
