struct Named { inner: u8 }
