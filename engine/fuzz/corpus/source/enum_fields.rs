enum E<T> { A(T), B { x: u8 }, C = 2 }
