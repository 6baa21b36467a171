//! Re-exports the trait library under this crate's path.
pub use vexa_traits;
