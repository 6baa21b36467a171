// The boundary under failure: each allocation of an expansion made to fail
// in turn, malformed records, and the calls a careless caller can make.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "derives/registry.h"
#include "text/lexer.h"
#include "vexa/engine.h"

// ---- a test allocator --------------------------------------------------
// This binary replaces the global operator new and delete. While a fault
// window is open they count allocations and frees, and the allocation
// numbered `fail_at` fails as if memory ran out.

namespace {

struct AllocationFaults {
    bool open = false;
    size_t allocations = 0;
    size_t frees = 0;
    size_t fail_at = SIZE_MAX;
};

AllocationFaults faults;

void* allocate(std::size_t size) noexcept {
    if (faults.open && faults.allocations++ == faults.fail_at) return nullptr;
    return std::malloc(size ? size : 1);
}

void deallocate(void* p) noexcept {
    if (p && faults.open) ++faults.frees;
    std::free(p);
}

void* allocate_or_throw(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { deallocate(p); }
void operator delete[](void* p) noexcept { deallocate(p); }
void operator delete(void* p, std::size_t) noexcept { deallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { deallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { deallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { deallocate(p); }

namespace vexa::testing {
namespace {

// One expansion with allocation number `fail_at` failing (SIZE_MAX: none),
// its answer copied out, and how many allocations it left behind after
// vexa_release.
struct Attempt {
    int status = -1;
    std::string message;
    size_t op_count = 0;
    bool ops_null = true;
    size_t allocations = 0;
    long long left_allocated = 0;
};

using EntryFn = void (*)(size_t, const vexa_token*, size_t, const char*, size_t, vexa_result*);
void expand_text(size_t derive, const vexa_token* tokens, size_t count, const char* arena, size_t arena_len,
                 vexa_result* result) {
    vexa_expand_text(derive, tokens, count, arena, arena_len, nullptr, result);
}
const EntryFn kEntries[] = {vexa_expand, expand_text};

Attempt attempt(EntryFn entry, size_t derive, const LexedSource& input, size_t fail_at) {
    vexa_result result;
    faults = AllocationFaults{true, 0, 0, fail_at};
    entry(derive, input.tokens.data(), input.tokens.size(), input.arena.data(), input.arena.size(), &result);
    AllocationFaults during = faults;
    faults.open = false;

    Attempt a;
    a.status = result.status;
    a.message.assign(result.message ? result.message : "", result.message_len);
    a.op_count = result.op_count;
    a.ops_null = result.ops == nullptr;
    a.allocations = during.allocations;

    faults = AllocationFaults{true, 0, 0, SIZE_MAX};
    vexa_release(&result);
    AllocationFaults releasing = faults;
    faults.open = false;
    long long made = static_cast<long long>(during.allocations) - (fail_at < during.allocations ? 1 : 0);
    a.left_allocated = made - static_cast<long long>(during.frees) - static_cast<long long>(releasing.frees);
    return a;
}

// A template is read on its first emit and kept for the process: one
// expansion outside the fault window reads those of this path, so that the
// counted ones allocate only what they give back.
void warm_up(EntryFn entry, size_t derive, const LexedSource& input) {
    vexa_result result;
    entry(derive, input.tokens.data(), input.tokens.size(), input.arena.data(), input.arena.size(), &result);
    vexa_release(&result);
}

LexedSource lexed(const std::string& source) {
    LexedSource out;
    LexError error;
    if (!lex(source, out, error)) ADD_FAILURE() << "does not lex: " << source;
    return out;
}

struct Case {
    const char* derive;
    const char* source;
    int status;  // when no allocation fails
};

// Every path of an expansion: each derive's success, with and without an
// explicit import path, a parse failure, and refusals of a shape, of a
// variant with fields, of a helper attribute and of a named-field newtype.
const Case kCases[] = {
    {"FromPrimitive", "enum E { A = 1, B, C = 1 << 4 }", VEXA_EXPANDED},
    {"ToPrimitive", "#[vexa_traits = \"numeric\"] struct W(pub u64);", VEXA_EXPANDED},
    {"VexaOps", "struct M<T: Copy>(T) where T: Default;", VEXA_EXPANDED},
    {"VexaCast", "struct M(f32);", VEXA_EXPANDED},
    {"Zero", "/// doc\n#[vexa_traits = r\"numeric\"] struct M(f64);", VEXA_EXPANDED},
    {"One", "struct M(::std::num::Wrapping<u8>);", VEXA_EXPANDED},
    {"Vexa", "struct M(i32);", VEXA_EXPANDED},
    {"Float", "struct M(f64);", VEXA_EXPANDED},
    {"Signed", "struct M(i8);", VEXA_EXPANDED},
    {"Unsigned", "union U { a: u8 }", VEXA_EXPANDED},
    {"Zero", "struct S(u8) junk", VEXA_EXPANDED},
    {"Float", "enum E { A }", VEXA_ABORTED},
    {"ToPrimitive", "enum E { A(u8), B }", VEXA_ABORTED},
    {"Signed", "#[vexa_traits = \"a::b\"] struct M(i8);", VEXA_ABORTED},
    {"One", "struct M { x: u8 }", VEXA_ABORTED},
};

std::string out_of_memory(const std::string& derive) {
    return "internal error in the `" + derive + "` derive of vexa_derive: out of memory";
}

TEST(AllocationFailure, EveryAllocationOfAnExpansionFailsCleanly) {
    for (EntryFn entry : kEntries) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(entry == vexa_expand ? "vexa_expand " : "vexa_expand_text ") + c.derive +
                         " on " + c.source);
            size_t derive = derive_position(c.derive);
            LexedSource input = lexed(c.source);
            warm_up(entry, derive, input);
            Attempt whole = attempt(entry, derive, input, SIZE_MAX);
            ASSERT_EQ(whole.status, c.status) << whole.message;
            EXPECT_EQ(whole.left_allocated, 0);
            ASSERT_GT(whole.allocations, 0u);
            for (size_t n = 0; n < whole.allocations; ++n) {
                Attempt failed = attempt(entry, derive, input, n);
                ASSERT_EQ(failed.status, VEXA_INTERNAL_ERROR) << "allocation " << n;
                EXPECT_EQ(failed.message, out_of_memory(c.derive)) << "allocation " << n;
                EXPECT_EQ(failed.op_count, 0u) << "allocation " << n;
                EXPECT_TRUE(failed.ops_null) << "allocation " << n;
                EXPECT_EQ(failed.left_allocated, 0) << "allocation " << n;
            }
        }
    }
}

// Building the message about malformed records allocates too, and may fail
// as well: the answer is then the out-of-memory one.
TEST(AllocationFailure, WhileReportingMalformedRecords) {
    LexedSource input = lexed("struct S(u8);");
    input.tokens[3].text_len = 1000;
    Attempt whole = attempt(vexa_expand, derive_position("Vexa"), input, SIZE_MAX);
    ASSERT_EQ(whole.status, VEXA_INTERNAL_ERROR);
    EXPECT_EQ(whole.message.rfind("internal error in the `Vexa` derive of vexa_derive: input record 3: ", 0), 0u)
        << whole.message;
    for (size_t n = 0; n < whole.allocations; ++n) {
        Attempt failed = attempt(vexa_expand, derive_position("Vexa"), input, n);
        EXPECT_EQ(failed.message, out_of_memory("Vexa")) << "allocation " << n;
        EXPECT_EQ(failed.left_allocated, 0) << "allocation " << n;
    }
}

// ---- malformed records and careless calls --------------------------------

std::string answer_to(const std::vector<vexa_token>& tokens, const std::string& arena, size_t count) {
    vexa_result result;
    vexa_expand(0, tokens.data(), count, arena.data(), arena.size(), &result);
    std::string message = result.status == VEXA_INTERNAL_ERROR ? std::string(result.message, result.message_len)
                                                               : "status " + std::to_string(result.status);
    vexa_release(&result);
    return message;
}

TEST(Records, FieldsOutsideTheLayoutAreRejectedBeforeUse) {
    const std::string prefix = "internal error in the `FromPrimitive` derive of vexa_derive: ";
    std::string arena = "enumE";
    auto record = [](uint8_t kind, uint8_t flag, uint32_t offset, uint32_t len) {
        vexa_token t{};
        t.kind = kind;
        t.flag = flag;
        t.text_offset = offset;
        t.text_len = len;
        return t;
    };
    std::vector<vexa_token> good = {record(VEXA_TOKEN_IDENT, 0, 0, 4), record(VEXA_TOKEN_IDENT, 0, 4, 1),
                                    record(VEXA_TOKEN_GROUP_OPEN, VEXA_DELIM_BRACE, 0, 0),
                                    record(VEXA_TOKEN_GROUP_CLOSE, VEXA_DELIM_BRACE, 0, 0)};
    ASSERT_EQ(answer_to(good, arena, good.size()), "status 0");

    struct Fault {
        size_t record;
        vexa_token value;
        const char* message;
    };
    const Fault faults_table[] = {
        {1, record(VEXA_TOKEN_IDENT, 2, 4, 1), "input record 1: unknown flag"},
        {1, record(VEXA_TOKEN_IDENT, 0, UINT32_MAX, 2), "input record 1: text lies outside the arena"},
        {1, record(VEXA_TOKEN_IDENT, 0, 4, UINT32_MAX), "input record 1: text lies outside the arena"},
        {2, record(VEXA_TOKEN_GROUP_OPEN, 7, 0, 0), "input record 2: unknown delimiter"},
        {3, record(VEXA_TOKEN_GROUP_CLOSE, VEXA_DELIM_BRACKET, 0, 0),
         "input record 3: group closed with another delimiter"},
    };
    for (const Fault& f : faults_table) {
        std::vector<vexa_token> tokens = good;
        tokens[f.record] = f.value;
        EXPECT_EQ(answer_to(tokens, arena, tokens.size()), prefix + f.message);
    }
    std::vector<vexa_token> reserved = good;
    reserved[0].reserved = 1;
    EXPECT_EQ(answer_to(reserved, arena, reserved.size()), prefix + "input record 0: reserved field is not zero");
    // A count no buffer can hold is refused before any record is read.
    EXPECT_EQ(answer_to(good, arena, SIZE_MAX), prefix + "too many input records");
    EXPECT_EQ(answer_to(good, arena, VEXA_CALL_SITE), prefix + "too many input records");
}

TEST(Calls, NoResultAndRepeatedReleaseAreHarmless) {
    LexedSource input = lexed("struct S(u8);");
    vexa_expand(0, input.tokens.data(), input.tokens.size(), input.arena.data(), input.arena.size(), nullptr);
    vexa_release(nullptr);
    vexa_result result;
    vexa_expand(4, input.tokens.data(), input.tokens.size(), input.arena.data(), input.arena.size(), &result);
    ASSERT_EQ(result.status, VEXA_EXPANDED);
    vexa_release(&result);
    vexa_release(&result);
    EXPECT_EQ(result.ops, nullptr);
    EXPECT_EQ(result.owner, nullptr);
}

}  // namespace
}  // namespace vexa::testing
