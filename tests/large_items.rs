//! Items with deeply nested token groups, built by macro_rules so that the
//! source stays small. The shim flattens every level for the engine and
//! rebuilds every copied one; the engine parses nesting up to its depth limit
//! and takes the groups of macro calls whole, however deep they are.
//!
//! rustc bounds the depth itself: its own recursion overflows its stack at
//! about 10,500 nested parentheses written in a file, and at about 12,000
//! built by a macro, with or without any derive. 10,000 stays below both.
#![recursion_limit = "1024"]
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]
#![allow(unused_parens)]

use vexa_derive::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, VexaOps, Zero};
use vexa_traits::{Float, FromPrimitive, One, ToPrimitive, Zero};

/// A type, or an expression, whatever tokens it is given.
macro_rules! f64_of_any_tokens {
    ($($t:tt)*) => { f64 };
}
macro_rules! zero_of_any_tokens {
    ($($t:tt)*) => { 0 };
}

/// `nest!([o ...] [i ...] [] callback tokens)` wraps the tokens in 20
/// parentheses for each `i` for each `o`, then calls `callback!` with them.
/// Each step is one macro expansion: depth / 20 of them in all.
macro_rules! nest {
    ($outer:tt $inner:tt [i $($i:tt)*] $callback:ident $($t:tt)*) => {
        nest!($outer $inner [$($i)*] $callback (((((((((((((((((((( $($t)* )))))))))))))))))))));
    };
    ([o $($o:tt)*] [$($inner:tt)*] [] $callback:ident $($t:tt)*) => {
        nest!([$($o)*] [$($inner)*] [$($inner)*] $callback $($t)*);
    };
    ([] $inner:tt [] $callback:ident $($t:tt)*) => {
        $callback!($($t)*);
    };
}

macro_rules! every_derive_on {
    ($name:ident, $($field:tt)*) => {
        #[derive(
            Zero, One, Vexa, VexaCast, VexaOps, Float, Signed, Unsigned, FromPrimitive, ToPrimitive,
            Debug, Clone, Copy, PartialEq, PartialOrd,
        )]
        struct $name($($field)*);
    };
}

macro_rules! deep_tokens_newtype {
    ($($t:tt)*) => { every_derive_on!(DeepTokens, f64_of_any_tokens!($($t)*)); };
}
macro_rules! deep_parenthesized_newtype {
    ($($t:tt)*) => { every_derive_on!(DeepParentheses, $($t)*); };
}
macro_rules! deep_discriminant_enum {
    ($($t:tt)*) => {
        #[derive(FromPrimitive, ToPrimitive, Unsigned, Debug, PartialEq)]
        enum DeepDiscriminant { A = zero_of_any_tokens!($($t)*), B }
    };
}
macro_rules! deep_expression_enum {
    ($($t:tt)*) => {
        #[derive(FromPrimitive, ToPrimitive, Debug, PartialEq)]
        enum DeepExpression { A = $($t)*, B }
    };
}

// 10,000 levels inside macro calls: the engine never enters them.
nest!([o o o o o o o o o o o o o o o o o o o o] [i i i i i i i i i i i i i i i i i i i i i i i i i] []
      deep_tokens_newtype);
nest!([o o o o o o o o o o o o o o o o o o o o] [i i i i i i i i i i i i i i i i i i i i i i i i i] []
      deep_discriminant_enum);
// 1,000 levels that the engine parses: a type and an expression.
nest!([o o] [i i i i i i i i i i i i i i i i i i i i i i i i i] [] deep_parenthesized_newtype f64);
nest!([o o] [i i i i i i i i i i i i i i i i i i i i i i i i i] [] deep_expression_enum 7);

#[test]
fn newtype_of_a_macro_call_ten_thousand_groups_deep() {
    assert_eq!(DeepTokens::zero(), DeepTokens(0.0));
    assert!(DeepTokens::one().is_one());
    assert_eq!(DeepTokens(9.0).sqrt(), DeepTokens(3.0));
    assert_eq!(DeepTokens(2.5) * DeepTokens(2.0), DeepTokens(5.0));
    assert_eq!(DeepTokens::from_i64(-4), Some(DeepTokens(-4.0)));
}

#[test]
fn discriminant_macro_call_ten_thousand_groups_deep() {
    assert_eq!(DeepDiscriminant::from_i64(0), Some(DeepDiscriminant::A));
    assert_eq!(DeepDiscriminant::B.to_u64(), Some(1));
}

#[test]
fn newtype_of_a_type_in_a_thousand_parentheses() {
    assert_eq!(DeepParentheses::zero(), DeepParentheses(0.0));
    assert_eq!(DeepParentheses(-2.0).abs(), DeepParentheses(2.0));
    assert_eq!(DeepParentheses(1.0) + DeepParentheses::one(), DeepParentheses(2.0));
}

#[test]
fn discriminant_in_a_thousand_parentheses() {
    assert_eq!(DeepExpression::A.to_i64(), Some(7));
    assert_eq!(DeepExpression::from_i64(8), Some(DeepExpression::B));
}
