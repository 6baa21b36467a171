// The engine alone, behind its C ABI: input records already lexed, each
// iteration one vexa_expand and vexa_release (validation, parsing, the
// derive, the output). Counters give the output tokens and the time per
// output token.
//
// Set VEXA_BENCH_MIX to a generated items.txt (bench/gen_user_crate.py) to
// add the benchmark of expanding that whole user crate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "derives/registry.h"
#include "mix.h"
#include "text/render.h"
#include "vexa/engine.h"

namespace {

using vexa::DeriveEntry;
using vexa::kNewtypes;
using vexa::kRegistry;
using vexa::kUnitaryEnums;
using vexa::LexedSource;
using vexa::bench::derive_index;
using vexa::bench::lex_item;

// Expands once; returns the output tokens, throws when the derive refuses.
size_t expand_once(size_t derive, const LexedSource& in) {
    // The struct goes in uninitialised, because the engine call fills it. The ops and the message
    // it then points to last only until vexa_release, so the token count and the message text are
    // both taken before that call.
    vexa_result result;
    vexa_expand(derive, in.tokens.data(), in.tokens.size(), in.arena.data(), in.arena.size(), &result);
    size_t tokens = result.status == VEXA_EXPANDED
                        ? vexa::count_output_tokens(result.ops, result.op_count, in)
                        : 0;
    bool expanded = result.status == VEXA_EXPANDED;
    std::string message(result.message ? result.message : "", result.message_len);
    vexa_release(&result);
    // The throw comes after the release, so a refusal leaks nothing. It can still quote the engine
    // because the message was copied into a string first.
    if (!expanded) throw std::runtime_error(std::string(vexa_derive_name(derive)) + " refused: " + message);
    return tokens;
}

// Google Benchmark multiplies an iteration-invariant value by the iterations, divides by the
// elapsed time and, with kInvert, turns the result over. With 200 tokens, 1000 iterations and 2 ms
// in all, that is 200000 / 0.002 = 1e8 tokens per second, shown as 1e-8 s, or 10 ns per token.
void set_counters(benchmark::State& state, size_t tokens_per_iteration) {
    double tokens = static_cast<double>(tokens_per_iteration);
    state.counters["out_tokens"] = tokens;
    state.counters["per_token"] =
        benchmark::Counter(tokens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The untimed first expansion supplies the token count and throws if the derive refuses the input,
// so the timed loop needs no status check. The loop times the release along with the expansion,
// and DoNotOptimize keeps the result in use.
void run_derive(benchmark::State& state, size_t derive, const LexedSource& in) {
    size_t tokens = expand_once(derive, in);
    for (auto _ : state) {
        vexa_result result;
        vexa_expand(derive, in.tokens.data(), in.tokens.size(), in.arena.data(), in.arena.size(), &result);
        benchmark::DoNotOptimize(result.op_count);
        vexa_release(&result);
    }
    set_counters(state, tokens);
}

// For two variants this gives `pub enum Wide { Variant0, Variant1, }`.
std::string enum_source(size_t variants) {
    std::string s = "pub enum Wide {";
    for (size_t v = 0; v < variants; ++v) s += " Variant" + std::to_string(v) + ",";
    return s + " }";
}

// The struct keeps a single field, whose type is a tuple, so the field's type grows and not the
// number of fields. The trailing comma matters at one element: `(u8, )` is a tuple, while `(u8)`
// would be just `u8` in parentheses.
std::string tuple_newtype_source(size_t elements) {
    std::string s = "pub struct Many((";
    for (size_t e = 0; e < elements; ++e) s += "u8, ";
    return s + "));";
}

const char kMeters[] = "pub struct Meters(f64);";
// Still a newtype: the commas all lie within brackets of the one field's type, and the `>` of `->`
// closes no generic list.
const char kLongGeneric[] =
    "pub struct Table(::std::collections::BTreeMap<Vec<Option<(u8, String, [i64; 4])>>, "
    "Box<dyn Fn(&str) -> Result<u64, String> + Send + 'static>>);";

// The derive names are pointers taken from kRegistry and not copies.
struct Representative {
    const char* label;
    std::string source;
    std::vector<const char*> derives;
};

// The `accepts` field is a bit mask, so a derive that takes both shapes lands in both lists and is
// measured on all four items.
void register_representatives() {
    std::vector<const char*> newtype_derives, enum_derives;
    for (const DeriveEntry& d : kRegistry) {
        if (d.accepts & kNewtypes) newtype_derives.push_back(d.derive_name);
        if (d.accepts & kUnitaryEnums) enum_derives.push_back(d.derive_name);
    }
    const Representative items[] = {
        {"Meters(f64)", kMeters, newtype_derives},
        {"enum20", enum_source(20), enum_derives},
        {"enum500", enum_source(500), enum_derives},
        {"long_generic", kLongGeneric, newtype_derives},
    };
    for (const Representative& item : items) {
        for (const char* name : item.derives) {
            size_t derive = derive_index(name);
            LexedSource lexed = lex_item(item.source);
            std::string label = std::string(name) + "/" + item.label;
            // The derive and the lexed records are captured by value, because the benchmark runs
            // long after this loop's locals are gone. Lexing happens at registration and is not
            // part of any measured time.
            benchmark::RegisterBenchmark(label.c_str(), [derive, lexed](benchmark::State& state) {
                run_derive(state, derive, lexed);
            });
        }
    }
}

// Measures how the time grows with the input and fits it to a linear model, using the size given
// to SetComplexityN. The enum sizes are 4, 16, 64, 256, 1024 and 4096; the tuple sizes run from 1
// to 1024 by the same factor. Building and lexing the source happen inside the benchmark function
// but before its timed loop starts.
void register_growth() {
    for (const char* name : {"FromPrimitive", "ToPrimitive"}) {
        size_t derive = derive_index(name);
        std::string label = std::string("growth/") + name + "/variants";
        benchmark::RegisterBenchmark(label.c_str(), [derive](benchmark::State& state) {
            run_derive(state, derive, lex_item(enum_source(static_cast<size_t>(state.range(0)))));
            state.SetComplexityN(state.range(0));
        })->RangeMultiplier(4)->Range(4, 4096)->Complexity(benchmark::oN);
    }
    size_t float_derive = derive_index("Float");
    benchmark::RegisterBenchmark("growth/Float/tuple_elements", [float_derive](benchmark::State& state) {
        run_derive(state, float_derive, lex_item(tuple_newtype_source(static_cast<size_t>(state.range(0)))));
        state.SetComplexityN(state.range(0));
    })->RangeMultiplier(4)->Range(1, 1024)->Complexity(benchmark::oN);
}

using ExpandEntry = void (*)(size_t, const vexa_token*, size_t, const char*, size_t, vexa_result*);

// vexa_expand_text without identifier rules: the engine's own tables.
void expand_text(size_t derive, const vexa_token* tokens, size_t count, const char* arena, size_t arena_len,
                 vexa_result* result) {
    // Dropping the rules argument gives this function the signature of vexa_expand, so both fit
    // the ExpandEntry table in register_mix.
    vexa_expand_text(derive, tokens, count, arena, arena_len, nullptr, result);
}

// The whole user crate, through `entry`: vexa_expand, or vexa_expand_text
// as the shim calls it.
void register_mix(const char* path) {
    // Shared ownership lets both registered benchmarks use one copy of the items and keeps it
    // alive after this function returns.
    auto items = std::make_shared<std::vector<vexa::bench::MixItem>>(vexa::bench::read_mix(path));
    size_t tokens = 0, invocations = 0;
    for (const auto& item : *items)
        for (size_t d : item.derives) {
            // This pass throws on a refusal before anything is timed. Its count from vexa_expand
            // serves the text form too, so both per_token figures divide by the same number of
            // tokens.
            tokens += expand_once(d, item.tokens);
            ++invocations;
        }
    const std::pair<const char*, ExpandEntry> entries[] = {{"ops", vexa_expand}, {"text", expand_text}};
    for (const auto& [form, entry] : entries) {
        std::string label = "mix/" + std::to_string(items->size()) + "_items/" + form;
        // The initialiser `entry = entry` is needed because a structured binding cannot be
        // captured by name before C++20.
        benchmark::RegisterBenchmark(label.c_str(), [items, entry = entry, tokens, invocations](benchmark::State& state) {
            // One iteration expands the whole crate, matching the token and invocation totals
            // summed above.
            for (auto _ : state)
                for (const auto& item : *items)
                    for (size_t d : item.derives) {
                        const LexedSource& in = item.tokens;
                        vexa_result result;
                        entry(d, in.tokens.data(), in.tokens.size(), in.arena.data(), in.arena.size(), &result);
                        benchmark::DoNotOptimize(result.op_count);
                        vexa_release(&result);
                    }
            state.counters["invocations"] = static_cast<double>(invocations);
            set_counters(state, tokens);
        })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

// Initialize removes the flags it knows from argv, so whatever is left over is reported and ends
// the run. All registration has to come before RunSpecifiedBenchmarks, which runs only what is
// registered by then.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    register_representatives();
    register_growth();
    if (const char* mix = std::getenv("VEXA_BENCH_MIX")) register_mix(mix);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
