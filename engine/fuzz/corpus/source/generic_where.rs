pub(crate) struct Wrap<'a, T: ?Sized + 'a, const N: usize = 3>(&'a [Vec<Vec<T>>; N])
where
    T: for<'b> Fn(&'b u8) -> Option<Box<dyn Send + 'b>>,
    [(); N]: Default;
