/*
 * Generates trait impls for a tuple struct of one field by passing each call to the inner type and
 * wrapping the result again where it is a Self. An expansion function hands a build function to
 * expand_forwarding, which binds the names the templates use and runs it inside the import
 * wrapper. The arithmetic operators take a shorter path of their own, because they name only
 * `::core` and need no import.
 */
#include "derives/newtype_forwarding.h"

#include "derives/import_path.h"
#include "derives/registry.h"

namespace vexa {

// run_derive refuses other shapes with a message for the user before it expands, so this throw
// guards against a caller that skipped that check. It also comes before `shape.inner` is read.
Newtype::Newtype(const DeriveInput& input) : name(copy_op(input.item.name)) {
    if (input.shape.kind != ShapeKind::Newtype) throw InternalError("a newtype derive given another shape");
    inner.copy_range(input.tokens, input.shape.inner);
}

Bindings Newtype::bindings() const {
    Bindings b;
    b.set(Slot::Name, name).set(Slot::Inner, inner);
    return b;
}

// Needs the import path already read: run_derive stores it in the input before calling the row's
// function. The lambda can capture locals by reference because wrap calls it before returning,
// while `newtype` still owns the tokens behind INNER.
void expand_forwarding(const DeriveInput& input, BuildImpl build, OpBuffer& out) {
    Newtype newtype(input);
    const VexaTraits& traits = input.import_path();
    Bindings b = newtype.bindings();
    b.set(Slot::Import, traits.import_ident);
    traits.wrap(out, [&] { build(out, b); });
}

namespace {

const Template kZero{
    "impl $IMPORT::Zero for $NAME {"
    "    #[inline] fn zero() -> Self { $NAME(<$INNER as $IMPORT::Zero>::zero()) }"
    "    #[inline] fn is_zero(&self) -> bool { <$INNER as $IMPORT::Zero>::is_zero(&self.0) }"
    "}"};

const Template kOne{
    "impl $IMPORT::One for $NAME {"
    "    #[inline] fn one() -> Self { $NAME(<$INNER as $IMPORT::One>::one()) }"
    "    #[inline] fn is_one(&self) -> bool { <$INNER as $IMPORT::One>::is_one(&self.0) }"
    "}"};

const Template kSigned{
    "impl $IMPORT::Signed for $NAME {"
    "    #[inline] fn abs(&self) -> Self { $NAME(<$INNER as $IMPORT::Signed>::abs(&self.0)) }"
    "    #[inline] fn abs_sub(&self, other: &Self) -> Self {"
    "        $NAME(<$INNER as $IMPORT::Signed>::abs_sub(&self.0, &other.0))"
    "    }"
    "    #[inline] fn signum(&self) -> Self { $NAME(<$INNER as $IMPORT::Signed>::signum(&self.0)) }"
    "    #[inline] fn is_positive(&self) -> bool { <$INNER as $IMPORT::Signed>::is_positive(&self.0) }"
    "    #[inline] fn is_negative(&self) -> bool { <$INNER as $IMPORT::Signed>::is_negative(&self.0) }"
    "}"};

// The error type is the inner type's own, so `.map($NAME)` is enough: the tuple struct's
// constructor wraps an Ok value and an Err passes through unchanged.
const Template kVexa{
    "impl $IMPORT::Vexa for $NAME {"
    "    type FromStrRadixErr = <$INNER as $IMPORT::Vexa>::FromStrRadixErr;"
    "    #[inline] fn from_str_radix(s: &str, radix: u32)"
    "        -> ::core::result::Result<Self, Self::FromStrRadixErr> {"
    "        <$INNER as $IMPORT::Vexa>::from_str_radix(s, radix).map($NAME)"
    "    }"
    "}"};

const Template kVexaCast{
    "impl $IMPORT::VexaCast for $NAME {"
    "    #[inline] fn from<T: $IMPORT::ToPrimitive>(n: T) -> ::core::option::Option<Self> {"
    "        <$INNER as $IMPORT::VexaCast>::from(n).map($NAME)"
    "    }"
    "}"};

const Template kOperator{
    "impl ::core::ops::$OP for $NAME {"
    "    type Output = Self;"
    "    #[inline] fn $METHOD(self, other: Self) -> Self {"
    "        $NAME(<$INNER as ::core::ops::$OP>::$METHOD(self.0, other.0))"
    "    }"
    "}"};

// The two spellings of one operator: {"Add", "add"} fills $OP and $METHOD to give `impl
// ::core::ops::Add` with `fn add`.
struct ArithmeticTrait {
    const char* trait_name;
    const char* method;
};

constexpr ArithmeticTrait kArithmeticTraits[] = {
    {"Add", "add"}, {"Sub", "sub"}, {"Mul", "mul"}, {"Div", "div"}, {"Rem", "rem"},
};

// Turns a template into a plain function of the BuildImpl signature, so a trait whose impl is one
// fixed template needs no builder of its own.
template <const Template& impl>
void emit_impl(OpBuffer& out, const Bindings& b) {
    emit(out, impl, b);
}

}  // namespace

void expand_zero(const DeriveInput& input, OpBuffer& out) { expand_forwarding(input, emit_impl<kZero>, out); }
void expand_one(const DeriveInput& input, OpBuffer& out) { expand_forwarding(input, emit_impl<kOne>, out); }
void expand_signed(const DeriveInput& input, OpBuffer& out) { expand_forwarding(input, emit_impl<kSigned>, out); }
void expand_vexa(const DeriveInput& input, OpBuffer& out) { expand_forwarding(input, emit_impl<kVexa>, out); }
void expand_vexa_cast(const DeriveInput& input, OpBuffer& out) {
    expand_forwarding(input, emit_impl<kVexaCast>, out);
}

// Does not go through expand_forwarding: this derive's row registers no helper attribute, so
// run_derive leaves no import path in the input to read.
void expand_vexa_ops(const DeriveInput& input, OpBuffer& out) {
    Newtype newtype(input);
    Bindings b = newtype.bindings();
    for (const ArithmeticTrait& op : kArithmeticTraits)
        emit(out, kOperator, b.set(Slot::Op, ident_op(op.trait_name)).set(Slot::Method, ident_op(op.method)));
}

}  // namespace vexa
