//! End-to-end tests of the derives: see the test targets beside this file.
