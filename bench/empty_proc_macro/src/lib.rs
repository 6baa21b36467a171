//! Intentionally empty.
