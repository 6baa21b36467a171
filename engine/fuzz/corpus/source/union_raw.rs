#[allow(dead_code)]
union r#union { pub(in crate::a) r#type: u32, f: core::mem::ManuallyDrop<String> }
