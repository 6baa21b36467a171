//! Items in syntax that only the 2015 and 2018 editions have: trait objects
//! without `dyn`, here those whose first bound is a lifetime. That they
//! derive at all is the test: the parser used to refuse them.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]
#![allow(bare_trait_objects)]

#[cfg(test)]
mod tests {
    use vexa_derive::Unsigned;
    use vexa_traits::Unsigned;

    #[derive(Unsigned)]
    #[allow(dead_code)]
    struct LifetimeFirst(Box<'static + Send>, Vec<Box<'static + Send + Sync>>);

    macro_rules! through_fragments {
        ($forever:lifetime, $trait_path:path) => {
            #[derive(Unsigned)]
            #[allow(dead_code)]
            struct Through(Box<$forever + $trait_path>, Box<$trait_path + $forever>);
        };
    }
    through_fragments!('static, Send);

    #[test]
    fn trait_objects_that_begin_with_a_lifetime_derive() {
        let derived: [&dyn Unsigned; 2] =
            [&LifetimeFirst(Box::new(1u8), vec![Box::new(2u8)]), &Through(Box::new(3u8), Box::new(4u8))];
        assert_eq!(derived.len(), 2);
    }
}
