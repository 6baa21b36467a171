// FromPrimitive and ToPrimitive: for unitary enums through `as i64` casts,
// for newtypes by forwarding the fourteen conversions.
#include "derives/import_path.h"
#include "derives/registry.h"

namespace vexa {

namespace {

// Writes the Rust impls of both traits by filling template slots and appending the result to an
// OpBuffer. Each entry point passes its ConversionDerive to expand_conversion, which binds the
// type's name and the import path, then branches on the item's shape to newtype_impl or the
// derive's enum function. One Bindings object travels down that path and gains slots on the way.
// Repeated parts go between emit_before and emit_after of an outer template, which must name the
// same slot and enclose whatever fills it.
struct Conversion {
    const char* method;
    const char* prim;
};

// The fourteen conversions of each trait, in the order they are written.
using Conversions = Conversion[14];

// The array type fixes the length: a fifteenth row fails to compile, but a missing one would leave
// null names that newtype_impl still hands to ident_op.
constexpr Conversions kFromConversions = {
    {"from_i64", "i64"},   {"from_u64", "u64"},   {"from_isize", "isize"}, {"from_i8", "i8"},
    {"from_i16", "i16"},   {"from_i32", "i32"},   {"from_i128", "i128"},   {"from_usize", "usize"},
    {"from_u8", "u8"},     {"from_u16", "u16"},   {"from_u32", "u32"},     {"from_u128", "u128"},
    {"from_f32", "f32"},   {"from_f64", "f64"},
};

constexpr Conversions kToConversions = {
    {"to_i64", "i64"},   {"to_u64", "u64"},   {"to_isize", "isize"}, {"to_i8", "i8"},
    {"to_i16", "i16"},   {"to_i32", "i32"},   {"to_i128", "i128"},   {"to_usize", "usize"},
    {"to_u8", "u8"},     {"to_u16", "u16"},   {"to_u32", "u32"},     {"to_u128", "u128"},
    {"to_f32", "f32"},   {"to_f64", "f64"},
};

const Template kFromNewtypeImpl{"impl $IMPORT::FromPrimitive for $NAME { $BODY }"};
// The inner type's conversion yields an Option of the inner value, and `.map($NAME)` uses the
// tuple constructor as a function: for `struct W(u8)`, from_u8(7) gives Some(W(7)), and a None
// passes through.
const Template kFromNewtypeMethod{
    "#[inline] fn $METHOD(n: $PRIM) -> ::core::option::Option<Self> {"
    "    <$INNER as $IMPORT::FromPrimitive>::$METHOD(n).map($NAME)"
    "}"};

// Ends in an open `else`, completed by the next clause or by the closing block of kFromEnumImpl:
// variants A and B give `if .. {A} else if .. {B} else { None }`.
const Template kFromClause{
    "if n == $NAME::$VARIANT as i64 { ::core::option::Option::Some($NAME::$VARIANT) } else"};
const Template kFromEnumImpl{
    "impl $IMPORT::FromPrimitive for $NAME {"
    "    #[allow(trivial_numeric_casts)]"
    "    #[inline] fn from_i64($PARAM: i64) -> ::core::option::Option<Self> {"
    "        $CLAUSES { ::core::option::Option::None }"
    "    }"
    "    #[inline] fn from_u64(n: u64) -> ::core::option::Option<Self> { Self::from_i64(n as i64) }"
    "}"};

const Template kToNewtypeImpl{"impl $IMPORT::ToPrimitive for $NAME { $BODY }"};
const Template kToNewtypeMethod{
    "#[inline] fn $METHOD(&self) -> ::core::option::Option<$PRIM> {"
    "    <$INNER as $IMPORT::ToPrimitive>::$METHOD(&self.0)"
    "}"};

// Casts the variant by its path rather than `*self`, which would move out of the borrow for an
// enum that is not Copy.
const Template kToArm{"$NAME::$VARIANT => $NAME::$VARIANT as i64,"};
// A match without arms has the type `!`, which coerces to the Option that to_i64 returns, so it
// stands as the whole body without a `Some`.
const Template kToEmptyBody{"match *self {}"};
const Template kToBody{"::core::option::Option::Some(match *self { $ARMS })"};
const Template kToEnumImpl{
    "impl $IMPORT::ToPrimitive for $NAME {"
    "    #[inline] #[allow(trivial_numeric_casts)]"
    "    fn to_i64(&self) -> ::core::option::Option<i64> { $BODY }"
    "    #[inline] fn to_u64(&self) -> ::core::option::Option<u64> { self.to_i64().map(|x| x as u64) }"
    "}"};

// The templates that tell the two derives apart.
struct ConversionDerive {
    // The table and the two newtype templates serve newtype_impl alone. An enum goes through
    // enum_impl, whose templates write just the i64 and u64 methods.
    const Conversions& conversions;
    const Template& newtype_impl;
    const Template& newtype_method;
    void (*enum_impl)(OpBuffer& out, const DeriveInput&, Bindings&);
};

// One `piece` per variant.
void emit_per_variant(OpBuffer& out, const DeriveInput& input, const Template& piece, Bindings& b) {
    // Room is asked for once, ahead of the loop: 100 variants with a piece of size 20 ask for
    // 2,064.
    out.reserve_more(input.item.variants.size() * piece.size() + 64);
    // Each turn overwrites the Variant slot and leaves the others, so `b` keeps the last variant
    // when the loop ends.
    for (const Variant& v : input.item.variants) emit(out, piece, b.set(Slot::Variant, copy_op(v.name)));
}

// Past this many variants `from_i64` is a flat run of early returns instead
// of one `if ... else if ...` chain: rustc recurses once per `else` and
// overflows its stack on chains of some 20,000 links.
constexpr size_t kLongestFromChain = 4096;

// A complete statement with no `else`, so the clauses stay siblings instead of nesting; the None
// after them in kFromFlatEnumImpl is reached when no value matched.
const Template kFromEarlyReturn{
    "if n == $NAME::$VARIANT as i64 { return ::core::option::Option::Some($NAME::$VARIANT); }"};
// The parameter is plainly `n` and needs no Param slot, since this form is used only for enums
// with more than 4,096 variants, which cannot be empty.
const Template kFromFlatEnumImpl{
    "impl $IMPORT::FromPrimitive for $NAME {"
    "    #[allow(trivial_numeric_casts)]"
    "    #[inline] fn from_i64(n: i64) -> ::core::option::Option<Self> {"
    "        $CLAUSES ::core::option::Option::None"
    "    }"
    "    #[inline] fn from_u64(n: u64) -> ::core::option::Option<Self> { Self::from_i64(n as i64) }"
    "}"};

// The same comparisons in the same order, the first equal value returning.
void from_flat_enum_impl(OpBuffer& out, const DeriveInput& input, Bindings& b) {
    kFromFlatEnumImpl.emit_before(out, b, Slot::Clauses);
    emit_per_variant(out, input, kFromEarlyReturn, b);
    kFromFlatEnumImpl.emit_after(out, b, Slot::Clauses);
}

void from_enum_impl(OpBuffer& out, const DeriveInput& input, Bindings& b) {
    // 4,096 variants still make a chain; 4,097 take the flat form.
    if (input.item.variants.size() > kLongestFromChain) return from_flat_enum_impl(out, input, b);
    // Without variants nothing compares the argument, and `_` keeps rustc from warning about an
    // unused parameter.
    b.set(Slot::Param, ident_op(input.item.variants.empty() ? "_" : "n"));
    kFromEnumImpl.emit_before(out, b, Slot::Clauses);
    emit_per_variant(out, input, kFromClause, b);
    kFromEnumImpl.emit_after(out, b, Slot::Clauses);
}

void to_enum_impl(OpBuffer& out, const DeriveInput& input, Bindings& b) {
    kToEnumImpl.emit_before(out, b, Slot::Body);
    if (input.item.variants.empty()) {
        emit(out, kToEmptyBody, b);
    } else {
        // kToBody is itself split inside the Body slot of kToEnumImpl, so its closing half has to
        // be written before the outer one's.
        kToBody.emit_before(out, b, Slot::Arms);
        emit_per_variant(out, input, kToArm, b);
        kToBody.emit_after(out, b, Slot::Arms);
    }
    kToEnumImpl.emit_after(out, b, Slot::Body);
}

// Writes one forwarding method per row of the derive's table, with the inner type repeated in each
// as the self type of the qualified call.
void newtype_impl(OpBuffer& out, const ConversionDerive& derive, TokenRange inner_type,
                  const DeriveInput& input, const Bindings& shared) {
    OpBuffer inner;
    inner.copy_range(input.tokens, inner_type);
    // Working on a copy also keeps the caller's bindings free of a slot that would outlive
    // `inner`.
    Bindings b = shared;  // scoped with `inner`, which it views
    b.set(Slot::Inner, inner);
    derive.newtype_impl.emit_before(out, b, Slot::Body);
    // Method and Prim are rebound on each row; the Method slot appears twice in the template, so
    // the method calls its namesake on the inner type.
    for (const Conversion& c : derive.conversions)
        emit(out, derive.newtype_method, b.set(Slot::Method, ident_op(c.method)).set(Slot::Prim, ident_op(c.prim)));
    derive.newtype_impl.emit_after(out, b, Slot::Body);
}

// A newtype or a unitary enum: run_derive refuses every other item.
void expand_conversion(const DeriveInput& input, const ConversionDerive& derive, OpBuffer& out) {
    // Throws InternalError when the derive's row reads no helper attribute, before anything is
    // written to `out`.
    const VexaTraits& traits = input.import_path();
    Bindings b;
    b.set(Slot::Name, copy_op(input.item.name)).set(Slot::Import, traits.import_ident);
    traits.wrap(out, [&] {
        if (input.shape.kind == ShapeKind::Newtype)
            newtype_impl(out, derive, input.shape.inner, input, b);
        else
            derive.enum_impl(out, input, b);
    });
}

// The four members have to come from the same trait: the from templates pass `n` and build Self,
// the to templates read `self.0`, and the method names must suit them.
const ConversionDerive kFromPrimitive{kFromConversions, kFromNewtypeImpl,
                                      kFromNewtypeMethod, from_enum_impl};
const ConversionDerive kToPrimitive{kToConversions, kToNewtypeImpl, kToNewtypeMethod,
                                    to_enum_impl};

}  // namespace

void expand_from_primitive(const DeriveInput& input, OpBuffer& out) { expand_conversion(input, kFromPrimitive, out); }
void expand_to_primitive(const DeriveInput& input, OpBuffer& out) { expand_conversion(input, kToPrimitive, out); }

}  // namespace vexa
