#[repr(i64)]
enum Color { Red, Green = 5, Blue = 1 << 4, Neg = -3, Big = i64::MAX, Char = b'a' as i64 }
