// vexa-expand: shows what the derives of vexa_derive generate for the
// structs, enums and unions of a Rust source file, without a compiler.
//
// The file is lexed (text/lexer.h), cut into items (text/items.h), and each
// item is handed to the engine through its C ABI, exactly as the proc-macro
// shim hands it over; the ops that come back are written as Rust text
// (vexa_expand_layout.h), through rustfmt when it is on PATH.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "derives/registry.h"
#include "model/input.h"
#include "parser/parser.h"
#include "text/items.h"
#include "text/lexer.h"
#include "text/std_strings.h"
#include "vexa/engine.h"
#include "vexa_expand_args.h"
#include "vexa_expand_color.h"
#include "vexa_expand_crate.h"
#include "vexa_expand_declared.h"
#include "vexa_expand_help.h"
#include "vexa_expand_layout.h"
#include "vexa_expand_report.h"
#include "vexa_expand_rustfmt.h"

namespace vexa::tools {
namespace {

struct Options {
    std::vector<size_t> derives;  // registry positions, in the order asked
    bool all = false;
    bool raw = false;
    bool spans = false;
    bool use_rustfmt = true;
    bool color = false;
    std::string file;  // empty or "-": standard input
    CfgSet cfg;        // decides the items' #[cfg_attr(PRED, derive(...))]

    // No derive named: each item's own #[derive(...)] attributes choose.
    bool declared() const { return derives.empty() && !all; }
};

// Appends the derives of one comma-separated list and skips those already held, so `A,B` followed
// by `B,C` leaves A, B, C. The list must have gone through unknown_derive first: an unknown name
// has the position kDeriveCount, which lies past the registry's last entry.
void add_derives(const std::string& arg, Options& options) {
    size_t start = 0;
    while (true) {
        size_t comma = arg.find(',', start);
        std::string piece = arg.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (piece == "all") {
            options.all = true;
        } else {
            size_t position = derive_position(piece);
            bool seen = false;
            for (size_t d : options.derives) seen = seen || d == position;
            if (!seen) options.derives.push_back(position);
        }
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
}

// The piece of a derive list that names no derive, or "".
std::string unknown_derive(const std::string& arg) {
    size_t start = 0;
    while (true) {
        size_t comma = arg.find(',', start);
        std::string piece = arg.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (piece != "all" && derive_position(piece) == kDeriveCount) return piece;
        if (comma == std::string::npos) return std::string();
        start = comma + 1;
    }
}

// The last argument is the FILE when it is `-`, a path or a file that
// exists; otherwise it is one more derive list.
bool names_a_file(const std::string& arg) {
    // A slash or dot anywhere is enough, even when no such file exists, so a mistyped `src/lib.rs`
    // ends in a read error and not in a complaint about an unknown derive.
    return arg == "-" || arg.find('/') != std::string::npos || arg.find('.') != std::string::npos ||
           access(arg.c_str(), F_OK) == 0;
}

// 0 to go on, otherwise the exit status.
int parse_arguments(int argc, char** argv, Options& options, bool& help, bool& version) {
    Arguments args(std::vector<std::string>(argv + 1, argv + argc));
    std::vector<std::string> positional;
    std::vector<std::string> features;
    std::string color = "auto";
    bool missing_color = false;
    bool options_done = false;
    while (!args.done()) {
        const std::string arg = args.next();
        int status = 0;
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && (arg == "-h" || arg == "--help")) {
            // Returns at once: later arguments are not read, and a wrong derive name or `--color`
            // word given earlier goes unreported, as those are checked after the loop.
            help = true;
            return 0;
        } else if (!options_done && (arg == "-V" || arg == "--version")) {
            version = true;
            return 0;
        } else if (!options_done && arg == "--raw") {
            options.raw = true;
        } else if (!options_done && arg == "--spans") {
            options.spans = true;
        } else if (!options_done && arg == "--no-rustfmt") {
            options.use_rustfmt = false;
        } else if (!options_done && args.option_value(arg, "--color", color, missing_color)) {
            if (missing_color) return usage_error("`--color` takes auto, always or never");
        } else if (!options_done && cfg_option(args, arg, options.cfg, features, status)) {
            if (status) return status;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone `-`, which means standard input, through to the positional
            // arguments.
            return unexpected_argument(arg, "vexa-expand [OPTIONS] [DERIVE...] [FILE|-]", nullptr);
        } else {
            positional.push_back(arg);
        }
    }
    // Checked after the loop, so of several `--color` options only the last one counts.
    if (!color_choice(color, options.color)) return usage_error("`--color " + color + "`: choose auto, always or never");
    for (const std::string& feature : features) options.cfg.add_feature(feature);
    // A last argument made up of derive names stays a derive list even when a file of that name
    // exists; `./NAME` reaches such a file, because with the slash it is no derive name. Taking
    // the file off here leaves only derive lists for the loop below.
    if (!positional.empty() && !unknown_derive(positional.back()).empty() && names_a_file(positional.back())) {
        options.file = positional.back();
        positional.pop_back();
    }
    for (const std::string& arg : positional) {
        const std::string unknown = unknown_derive(arg);
        if (!unknown.empty())
            return usage_error("`" + unknown + "` is not a derive of vexa_derive; the derives are " +
                               derive_list(kAnyItem, ", ") + ", or `all`");
        add_derives(arg, options);
    }
    return 0;
}

const char* kind_word(SourceItemKind kind) {
    switch (kind) {
    case SourceItemKind::Struct: return "struct";
    case SourceItemKind::Enum: return "enum";
    case SourceItemKind::Union: return "union";
    default: return "item";
    }
}

// The derives that `all` applies to a parsed item, by its shape.
std::vector<size_t> derives_for_shape(const Item& item) {
    const ShapeKind shape = shape_of(item).kind;
    std::vector<size_t> all;
    for (size_t i = 0; i < kDeriveCount; ++i)
        if (accepts_shape(kRegistry[i].accepts, shape)) all.push_back(i);
    return all;
}

// Expands items one after another and gathers their text in document_. The options, source and
// reporter are held by reference and must outlive it. Positions come in two kinds: those in a
// parsed item or an engine message count from the item's first token, while source_.tokens, starts
// and ends are indexed from the start of the file, so the first kind needs cut.begin added.
class Expander {
public:
    Expander(const Options& options, const LexedSource& source, const Reporter& reporter)
        : options_(options), source_(source), reporter_(reporter), aliases_(derive_aliases(source)) {}

    // Expands the requested derives on one item; false when one failed.
    bool expand(const SourceItem& cut) {
        // The item is the half-open range from cut.begin to cut.end of the file's tokens. The
        // arena is passed whole, because tokens refer to their text by offsets into it.
        const vexa_token* tokens = source_.tokens.data() + cut.begin;
        const size_t count = cut.end - cut.begin;
        std::vector<size_t> derives = options_.derives;
        bool generic = false;
        try {
            Input input(tokens, count, source_.arena.data(), source_.arena.size());
            ParseOutcome parsed = parse_item(input);
            // Reported before the loop over the derives, so three requested derives do not repeat
            // one parse error three times.
            if (!parsed.ok()) return report_parse_failure(cut, parsed);
            // A `<` right after the name marks a generic item: in `struct Foo<T>` the name is
            // token 1 and token 2 is tested. The bound comes first, as the name could be the
            // item's last token.
            generic = parsed.item.name + 1 < TokenIndex(static_cast<uint32_t>(count)) && input.is_punct(parsed.item.name + 1, '<');
            if (options_.declared()) {
                std::vector<UndecidedCfgAttr> undecided;
                derives = declared_derives(input, parsed.item, aliases_, &options_.cfg, &undecided);
                // An undecided predicate gives a warning and not a failure: the derives that were
                // found still expand, and the exit status does not change.
                for (const UndecidedCfgAttr& u : undecided)
                    reporter_.report("warning",
                                     "cannot decide whether `" + u.unknown +
                                         "` holds; this cfg_attr's derives are not expanded",
                                     source_.starts[cut.begin + u.pound.value()], source_.ends[cut.begin + u.close.value()],
                                     {"give it with `--cfg`, or a feature with `--features`, to expand them"});
            }
            if (options_.all) {
                for (size_t d : derives_for_shape(parsed.item)) {
                    // Derives named on the command line keep their place and only new ones are
                    // appended. With `B all` and a shape that accepts A, B and C, the order
                    // becomes B, A, C.
                    bool seen = false;
                    for (size_t e : derives) seen = seen || e == d;
                    if (!seen) derives.push_back(d);
                }
            }
        } catch (const MalformedInput& malformed) {
            std::fprintf(stderr, "vexa-expand: internal error: %s\n", malformed.what());
            return false;
        }
        bool ok = true;
        const size_t before = document_.size();
        // The call stands left of `&&` so that a failed derive does not keep the later ones from
        // being expanded.
        for (size_t derive : derives) ok = expand_one(cut, derive) && ok;
        // The length tells whether this item wrote anything; when its derives were all refused,
        // there is no code for the note to follow.
        if (generic && document_.size() > before) document_ += generic_item_note(qualified_name(cut));
        return ok;
    }

    const std::string& document() const { return document_; }
    // Whether an item got a derive, expanded or refused.
    bool expanded_any() const { return expanded_any_; }

private:
    // `m::Name`, as the item is named from the file's top level.
    std::string qualified_name(const SourceItem& cut) const {
        const vexa_token& name = source_.tokens[cut.name];
        std::string qualified = cut.module.empty() ? std::string() : cut.module + "::";
        // The raw flag brings back the `r#` prefix, so a struct `r#type` in module `m` is shown as
        // `m::r#type`.
        if (name.kind == VEXA_TOKEN_IDENT && (name.flag & VEXA_FLAG_RAW)) qualified += "r#";
        return qualified + source_.arena.substr(name.text_offset, name.text_len);
    }

    std::string item_title(const SourceItem& cut) const {
        return std::string(kind_word(cut.kind)) + " " + qualified_name(cut);
    }

    std::string location(uint32_t record) const {
        const SourceLocation& at = source_.starts[record];
        return reporter_.file() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    }

    // Runs one derive through the C ABI, then appends its code or reports its failure. The
    // result's ops and message are used before the single vexa_release at the end; an early return
    // added in between would skip that release.
    bool expand_one(const SourceItem& cut, size_t derive) {
        // Set before the outcome is known, so a refused derive counts too and run does not go on
        // to claim that no item derives anything.
        expanded_any_ = true;
        vexa_result result;
        vexa_expand(derive, source_.tokens.data() + cut.begin, cut.end - cut.begin, source_.arena.data(),
                    source_.arena.size(), &result);
        const std::string derive_name = kRegistry[derive].derive_name;
        bool ok = true;
        if (result.status == VEXA_EXPANDED) {
            if (!document_.empty()) document_ += "\n";
            document_ += "// #[derive(" + derive_name + ")] on " + item_title(cut) + " (" + location(cut.name) + ")\n";
            const Layout layout = options_.raw ? Layout::Raw : Layout::Lines;
            document_ += write_ops(result.ops, result.op_count, source_, cut.begin, layout, options_.spans) + "\n";
        } else {
            const std::string message(result.message, result.message_len);
            const SourceLocation& from = source_.starts[cut.name];
            const SourceLocation& to = source_.ends[cut.name];
            if (result.status == VEXA_ABORTED) {
                reporter_.error(message, from, to,
                                {"#[derive(" + derive_name + ")] aborted on " + item_title(cut) +
                                 "; rustc reports this as `proc-macro derive panicked` with this message"});
            } else {
                reporter_.error("internal error of the engine: " + message, from, to, {});
            }
            ok = false;
        }
        vexa_release(&result);
        return ok;
    }

    // Reports an item that the parser refused; the return value is false on every path. The engine
    // still runs on the item, but only to quote its compile_error! in a note, so document_ stays
    // as it was.
    bool report_parse_failure(const SourceItem& cut, const ParseOutcome& parsed) {
        // What the derives hand the compiler: one compile_error! per message,
        // the same from every derive.
        const size_t derive = options_.derives.empty() ? 0 : options_.derives.front();
        vexa_result result;
        vexa_expand(derive, source_.tokens.data() + cut.begin, cut.end - cut.begin, source_.arena.data(),
                    source_.arena.size(), &result);
        // Built before the release, because write_ops reads the result's ops. When it is empty,
        // the note that quotes it is left out.
        std::string compile_error = result.status == VEXA_EXPANDED
                                        ? write_ops(result.ops, result.op_count, source_, cut.begin,
                                                    Layout::OneLine, false)
                                        : std::string();
        vexa_release(&result);
        if (parsed.error) {
            const ParseMessage& message = *parsed.error;
            SourceLocation from, to;
            // kCallSite stands for a message without a token. With no start, the error points at
            // the end of the item's last token; with a start but no end, that one token is marked.
            // For an item that begins at token 40, a start of 3 gives the location of token 43.
            if (message.start != kCallSite) {
                from = source_.starts[cut.begin + message.start.token().value()];
                to = source_.ends[cut.begin + (message.end != kCallSite ? message.end : message.start).token().value()];
            } else if (cut.end > cut.begin) {
                from = to = source_.ends[cut.end - 1];
            }
            std::vector<std::string> notes;
            notes.push_back("the text is not a struct, enum or union that the derives can parse");
            if (!compile_error.empty()) notes.push_back("each derive expands it to `" + compile_error + "`");
            reporter_.error(std_string(message.text), from, to, notes);
        }
        return false;
    }

    const Options& options_;
    const LexedSource& source_;
    const Reporter& reporter_;
    const DeriveAliases aliases_;
    std::string document_;
    bool expanded_any_ = false;
};

void print_document(std::string out, const Options& options) {
    std::string formatted;
    // rustfmt drops comments inside paths (`numeric /* span of 1:17 */ ::Zero`),
    // so the marks of --spans keep the own layout.
    if (!options.raw && !options.spans && options.use_rustfmt && !out.empty()) {
        // A failed run leaves `out` in the tool's own layout. The message appears only if rustfmt
        // is on PATH; where it is not installed, the fallback is silent.
        if (rustfmt(out, formatted)) {
            out = std::move(formatted);
        } else if (rustfmt_on_path()) {
            std::fputs("vexa-expand: rustfmt could not format the output; it is shown in vexa-expand's own layout\n",
                       stderr);
        }
    }
    // Colour goes on last, since rustfmt has to be given plain Rust. The single range covers the
    // whole text.
    if (options.color) out = colored(out, {{0, out.size()}});
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// Run by cargo as `cargo-vexa-expand vexa-expand ARGS...`, or by that name.
bool is_cargo_subcommand(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "vexa-expand") == 0) return true;
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* name = slash ? slash + 1 : argc > 0 ? argv[0] : "";
    return std::strncmp(name, "cargo-vexa-expand", 17) == 0;
}

// Drives one run and returns the exit status. For the file form, 2 means a bad command line or
// unreadable input, 1 means source that does not lex, holds no item or had a failed derive, and 0
// means success. The cargo form returns the status of run_cargo_subcommand.
int run(int argc, char** argv) {
    if (is_cargo_subcommand(argc, argv)) {
        // For `cargo-vexa-expand vexa-expand --lib` the arguments start at 2, for a direct
        // `cargo-vexa-expand --lib` at 1; both pass on just `--lib`.
        const int first = argc > 1 && std::strcmp(argv[1], "vexa-expand") == 0 ? 2 : 1;  // cargo's own argument
        return run_cargo_subcommand(std::vector<std::string>(argv + first, argv + argc));
    }
    Options options;
    bool help = false;
    bool version = false;
    if (int status = parse_arguments(argc, argv, options, help, version)) return status;
    if (help || version) {
        help ? print_help(stdout) : print_version();
        return 0;
    }
    // Nothing to read but a terminal: the help, rather than a silent wait.
    if (argc == 1 && isatty(0)) {
        print_help(stderr);
        return 2;
    }
    std::string text;
    const std::string shown_name = options.file.empty() || options.file == "-" ? "<stdin>" : options.file;
    if (!read_input(options.file, text)) {
        std::fprintf(stderr, "vexa-expand: cannot read %s: %s\n", shown_name.c_str(), std::strerror(errno));
        return 2;
    }
    Reporter reporter(shown_name, source_lines(text));
    LexedSource source;
    LexError lex_error;
    if (!lex(text, source, lex_error)) {
        reporter.error(lex_error.message, lex_error.location, lex_error.location,
                       {"the text is not Rust source that rustc would lex"});
        return 1;
    }
    std::vector<SourceItem> items = cut_items(source);
    if (items.empty()) {
        std::fprintf(stderr, "error: %s holds no struct, enum or union\n", shown_name.c_str());
        return 1;
    }
    Expander expander(options, source, reporter);
    bool ok = true;
    // Goes on after a failure, so one run reports the errors of all items.
    for (const SourceItem& item : items) ok = expander.expand(item) && ok;
    // `ok` is tested because an item that failed to parse also leaves expanded_any() false, and
    // its error has already been printed.
    if (options.declared() && ok && !expander.expanded_any()) {
        std::fprintf(stderr, "error: no struct, enum or union of %s derives any of %s\n", shown_name.c_str(),
                     derive_list(kAnyItem, " or ").c_str());
        return 1;
    }

    // Code from the derives that worked is printed even when others failed; status 1 then tells
    // the caller that it is incomplete.
    print_document(expander.document(), options);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace vexa::tools

extern "C" int vexa_expand_main(int argc, char** argv) { return vexa::tools::run(argc, argv); }
