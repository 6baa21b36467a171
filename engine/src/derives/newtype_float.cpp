// Float: 57 forwarding methods, each built from the template of its kind.
#include "derives/newtype_forwarding.h"
#include "derives/registry.h"

namespace vexa {

namespace {

// Each value is the index of its template in kMethodTemplates, so the two lists must keep the same
// order: only position ties them together. MethodKindCount stays last because it is the array's
// size.
enum MethodKind : uint8_t {
    Constant,
    Predicate,
    Unary,
    TwoOperand,
    Category,
    Fused,
    IntegerPower,
    Pair,
    Decode,
    MethodKindCount
};

// The first four kinds take the method name from $METHOD; the rest spell out a signature that a
// single method has. Each call names the trait in full, so an inherent method of the same name on
// the inner type is not picked instead. For `struct Meters(f64)`, the row {"powf", TwoOperand,
// "n"} becomes `fn powf(self, n: Self) -> Self`, with the body `Meters(<f64 as
// IMPORT::Float>::powf(self.0, n.0))`.
const Template kMethodTemplates[MethodKindCount] = {
    /* Constant */
    Template{"#[inline] fn $METHOD() -> Self { $NAME(<$INNER as $IMPORT::Float>::$METHOD()) }"},
    /* Predicate */
    Template{"#[inline] fn $METHOD(self) -> bool { <$INNER as $IMPORT::Float>::$METHOD(self.0) }"},
    /* Unary */
    Template{"#[inline] fn $METHOD(self) -> Self { $NAME(<$INNER as $IMPORT::Float>::$METHOD(self.0)) }"},
    /* TwoOperand */
    Template{"#[inline] fn $METHOD(self, $ARG: Self) -> Self {"
             "    $NAME(<$INNER as $IMPORT::Float>::$METHOD(self.0, $ARG.0))"
             "}"},
    /* Category */
    Template{"#[inline] fn classify(self) -> ::core::num::FpCategory {"
             "    <$INNER as $IMPORT::Float>::classify(self.0)"
             "}"},
    /* Fused */
    Template{"#[inline] fn mul_add(self, a: Self, b: Self) -> Self {"
             "    $NAME(<$INNER as $IMPORT::Float>::mul_add(self.0, a.0, b.0))"
             "}"},
    /* IntegerPower */
    Template{"#[inline] fn powi(self, n: i32) -> Self { $NAME(<$INNER as $IMPORT::Float>::powi(self.0, n)) }"},
    /* Pair */
    Template{"#[inline] fn sin_cos(self) -> (Self, Self) {"
             "    let (x, y) = <$INNER as $IMPORT::Float>::sin_cos(self.0);"
             "    ($NAME(x), $NAME(y))"
             "}"},
    /* Decode */
    Template{"#[inline] fn integer_decode(self) -> (u64, i16, i8) {"
             "    <$INNER as $IMPORT::Float>::integer_decode(self.0)"
             "}"},
};

// $BODY is not bound to anything: it marks where the frame is cut, so that the methods can be
// written straight into the output between the two halves.
const Template kFloatImpl{"impl $IMPORT::Float for $NAME { $BODY }"};

// `arg` is the parameter name for $ARG: set on the TwoOperand rows, null on the others, whose
// templates have no $ARG.
struct Method {
    const char* name;
    MethodKind kind;
    const char* arg;
};

// The order in which the methods are emitted.
constexpr Method kMethods[] = {
    {"nan", Constant, nullptr},
    {"infinity", Constant, nullptr},
    {"neg_infinity", Constant, nullptr},
    {"neg_zero", Constant, nullptr},
    {"min_value", Constant, nullptr},
    {"min_positive_value", Constant, nullptr},
    {"max_value", Constant, nullptr},
    {"is_nan", Predicate, nullptr},
    {"is_infinite", Predicate, nullptr},
    {"is_finite", Predicate, nullptr},
    {"is_normal", Predicate, nullptr},
    {"classify", Category, nullptr},
    {"floor", Unary, nullptr},
    {"ceil", Unary, nullptr},
    {"round", Unary, nullptr},
    {"trunc", Unary, nullptr},
    {"fract", Unary, nullptr},
    {"abs", Unary, nullptr},
    {"signum", Unary, nullptr},
    {"is_sign_positive", Predicate, nullptr},
    {"is_sign_negative", Predicate, nullptr},
    {"mul_add", Fused, nullptr},
    {"recip", Unary, nullptr},
    {"powi", IntegerPower, nullptr},
    {"powf", TwoOperand, "n"},
    {"sqrt", Unary, nullptr},
    {"exp", Unary, nullptr},
    {"exp2", Unary, nullptr},
    {"ln", Unary, nullptr},
    {"log", TwoOperand, "base"},
    {"log2", Unary, nullptr},
    {"log10", Unary, nullptr},
    {"max", TwoOperand, "other"},
    {"min", TwoOperand, "other"},
    {"abs_sub", TwoOperand, "other"},
    {"cbrt", Unary, nullptr},
    {"hypot", TwoOperand, "other"},
    {"sin", Unary, nullptr},
    {"cos", Unary, nullptr},
    {"tan", Unary, nullptr},
    {"asin", Unary, nullptr},
    {"acos", Unary, nullptr},
    {"atan", Unary, nullptr},
    {"atan2", TwoOperand, "other"},
    {"sin_cos", Pair, nullptr},
    {"exp_m1", Unary, nullptr},
    {"ln_1p", Unary, nullptr},
    {"sinh", Unary, nullptr},
    {"cosh", Unary, nullptr},
    {"tanh", Unary, nullptr},
    {"asinh", Unary, nullptr},
    {"acosh", Unary, nullptr},
    {"atanh", Unary, nullptr},
    {"integer_decode", Decode, nullptr},
    {"epsilon", Constant, nullptr},
    {"to_degrees", Unary, nullptr},
    {"to_radians", Unary, nullptr},
};

// This checks the count alone; a misspelt name or a wrong kind in a row still gets through.
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 57, "Float has 57 methods");

void emit_float_impl(OpBuffer& out, const Bindings& newtype) {
    // A copy, because the loop rebinds METHOD and ARG while the caller's bindings are const.
    Bindings b = newtype;
    // One reservation up front, estimated as if each method were as long as the two-operand
    // template.
    out.reserve_more(sizeof(kMethods) / sizeof(kMethods[0]) * kMethodTemplates[TwoOperand].size() + 64);
    kFloatImpl.emit_before(out, b, Slot::Body);
    for (const Method& m : kMethods) {
        b.set(Slot::Method, ident_op(m.name));
        // A row without an argument leaves the previous one bound: `sqrt` still carries the `n` of
        // `powf`. It does not show, since only the two-operand template writes $ARG and each of
        // its rows sets its own.
        if (m.arg) b.set(Slot::Arg, ident_op(m.arg));
        emit(out, kMethodTemplates[m.kind], b);
    }
    kFloatImpl.emit_after(out, b, Slot::Body);
}

}  // namespace

void expand_float(const DeriveInput& input, OpBuffer& out) { expand_forwarding(input, emit_float_impl, out); }

}  // namespace vexa
