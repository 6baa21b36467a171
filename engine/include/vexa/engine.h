/* The C boundary between the Rust shim and the derive engine.
 *
 * Input: the item's token trees in pre-order. A group is an open record, the
 * records of its content, then a close record. A record's index is its
 * identity: output spans and copies refer to input tokens by index.
 *
 * Output: a list of operations that rebuild a token stream, owned by the
 * engine until vexa_release is called on it. Nothing thrown inside the engine
 * crosses this boundary. */
#ifndef VEXA_ENGINE_H
#define VEXA_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum vexa_token_kind {
    VEXA_TOKEN_IDENT = 0,
    VEXA_TOKEN_PUNCT = 1,
    VEXA_TOKEN_LITERAL = 2,
    VEXA_TOKEN_GROUP_OPEN = 3,
    VEXA_TOKEN_GROUP_CLOSE = 4
};

enum vexa_delimiter {
    VEXA_DELIM_PARENTHESIS = 0,
    VEXA_DELIM_BRACE = 1,
    VEXA_DELIM_BRACKET = 2,
    VEXA_DELIM_NONE = 3
};

/* The `flag` byte of a record: an identifier written r#text carries
 * VEXA_FLAG_RAW (its text is without the r#); a punctuation followed by one
 * of the same operator carries VEXA_FLAG_JOINT; a literal carries none. The
 * two bits are distinct, so a record's flag never reads as the other kind's.
 * Group open and close records hold their vexa_delimiter in `flag` instead. */
enum { VEXA_FLAG_RAW = 1, VEXA_FLAG_JOINT = 2 };

typedef struct vexa_token {
    uint8_t kind;         /* vexa_token_kind */
    uint8_t flag;
    uint16_t reserved;    /* zero */
    uint32_t text_offset; /* into the input arena: identifier text,    */
    uint32_t text_len;    /* punctuation character, literal source text */
} vexa_token;

enum vexa_op_kind {
    VEXA_OP_IDENT = 0,   /* text, flag raw, span */
    VEXA_OP_PUNCT = 1,   /* text (one character), flag joint, span */
    VEXA_OP_LITERAL = 2, /* source text of one literal, span */
    VEXA_OP_OPEN = 3,    /* flag delimiter, span of the whole group */
    VEXA_OP_CLOSE = 4,   /* flag delimiter; ends the innermost open group */
    VEXA_OP_COPY = 5,    /* the input token tree at index `copy` */
    VEXA_OP_TEXT = 6     /* vexa_expand_text only: text, one call-site group as source */
};

/* A span is the call-site span or the span of input token `span`. */
#define VEXA_CALL_SITE UINT32_MAX

typedef struct vexa_op {
    uint8_t kind; /* vexa_op_kind */
    uint8_t flag;
    uint16_t reserved;
    uint32_t span;
    uint32_t copy;
    uint32_t text_len;
    const char *text; /* UTF-8, not NUL-terminated */
} vexa_op;

enum vexa_status {
    VEXA_EXPANDED = 0,      /* ops hold the output (a compile error included) */
    VEXA_ABORTED = 1,       /* message holds the derive's failure */
    VEXA_INTERNAL_ERROR = 2 /* message says what went wrong inside the engine */
};

/* The answer arranged for a caller that makes each group once everything
 * inside it is made (the Rust shim), so that it keeps no token of its own
 * until a group is complete and sizes nothing by guessing.
 *
 * `steps` are the groups innermost first, each after every group inside it,
 * and last the top level of the output; the groups directly inside one
 * group come last to first. Step k is made of the next `trees` pieces (the
 * pieces of the steps before it come first), each one token tree: see
 * vexa_piece. A VEXA_PIECE_GROUP piece stands for a group made by an earlier
 * step. So made groups form a stack: each group piece, in order, takes the
 * most recently made group not yet taken, `groups` of them per step, and
 * every group is taken exactly once.
 *
 * `text` holds the texts of all text pieces in piece order, each followed by
 * one space, so that one TokenStream::from_str of it reads back their groups
 * in the order the pieces take them; each text piece points at its own part.
 * A text that an earlier text piece of the answer holds is not there again:
 * its piece is a VEXA_PIECE_TEXT_AGAIN piece instead, pointing at the earlier
 * text, and stands for a copy of that piece's group. The text pieces whose
 * group is wanted again carry VEXA_FLAG_KEPT; counted in piece order from 0,
 * the kept one numbered `of.kept` is the group a VEXA_PIECE_TEXT_AGAIN piece
 * repeats (the kept piece comes before it).
 *
 * `names` are the distinct identifiers with the call-site span of the answer,
 * each once, as identifier pieces; a VEXA_PIECE_NAME piece is the identifier
 * `names[of.name]`, so that the caller makes each name once and clones it. */
enum { VEXA_FLAG_KEPT = 4 }; /* the `flag` of a text piece: see above */

/* The kinds of piece, numbered as the op kinds they come from. */
enum vexa_piece_kind {
    VEXA_PIECE_IDENT = VEXA_OP_IDENT,     /* text, flag raw, span */
    VEXA_PIECE_PUNCT = VEXA_OP_PUNCT,     /* text (one character), flag joint, span */
    VEXA_PIECE_LITERAL = VEXA_OP_LITERAL, /* text: the literal's source, span */
    VEXA_PIECE_COPY = VEXA_OP_COPY,       /* the input token tree at index `of.tree` */
    VEXA_PIECE_TEXT = VEXA_OP_TEXT,       /* text: one call-site group as source; flag kept */
    VEXA_PIECE_GROUP = 7,                 /* the next group its step takes */
    VEXA_PIECE_NAME = 8,                  /* the identifier `names[of.name]` */
    VEXA_PIECE_TEXT_AGAIN = 9             /* kept text group `of.kept` once more; text: its text */
};

/* One token tree of an assembly step. Which member of `of` holds a value,
 * and what `flag`, `span` and `text` hold, is its kind's (see
 * vexa_piece_kind); what a kind does not name holds nothing to read. */
typedef struct vexa_piece {
    uint8_t kind; /* vexa_piece_kind */
    uint8_t flag; /* VEXA_FLAG_RAW, VEXA_FLAG_JOINT or VEXA_FLAG_KEPT, by kind */
    uint16_t reserved;
    uint32_t span;
    union {
        uint32_t tree; /* a copy: the input record where its tree starts */
        uint32_t name; /* a name: its entry in `names` */
        uint32_t kept; /* a repeated text: the number of the kept text piece */
    } of;
    uint32_t text_len;
    const char *text; /* UTF-8, not NUL-terminated */
} vexa_piece;

typedef struct vexa_group_step {
    uint32_t trees;  /* token trees directly inside: its pieces */
    uint32_t groups; /* of them, VEXA_PIECE_GROUP pieces */
    uint32_t span;   /* of the delimiters (VEXA_CALL_SITE for the top level) */
    uint8_t delimiter; /* vexa_delimiter (VEXA_DELIM_NONE for the top level) */
    uint8_t reserved[3]; /* zero */
} vexa_group_step;

typedef struct vexa_assembly {
    const vexa_piece *pieces;
    size_t piece_count;
    const vexa_group_step *steps;
    size_t step_count; /* at least one when expanded: the top level */
    const char *text;  /* UTF-8, not NUL-terminated */
    size_t text_len;
    const vexa_piece *names;
    size_t name_count;
} vexa_assembly;

typedef struct vexa_result {
    int status;
    const vexa_op *ops;
    size_t op_count;
    const char *message; /* UTF-8, not NUL-terminated */
    size_t message_len;
    void *owner; /* engine-private; freed by vexa_release */
    vexa_assembly assembly; /* vexa_expand_text's expanded answer; else empty */
} vexa_result;

/* The derives, in registry order. */
size_t vexa_derive_count(void);
const char *vexa_derive_name(size_t derive);

/* Runs derive number `derive` (registry order) on one item. Always fills
 * `result`; the caller hands it to vexa_release once it has read it. The
 * texts of ops and pieces may point into `arena` as well as into the answer:
 * the arena must stay alive and unchanged until then. */
void vexa_expand(size_t derive, const vexa_token *tokens, size_t token_count,
                 const char *arena, size_t arena_len, vexa_result *result);

/* The identifier rules of the compiler that runs the derive, for the one text
 * the engine makes an identifier of: the helper attribute's string. Rust
 * versions differ in them (each follows its own Unicode version), so the
 * caller answers with its own compiler's. The engine asks only about texts
 * that are not all ASCII (ASCII reads alike in every version), so a plain
 * path costs nothing. Neither function may unwind. */
typedef struct vexa_identifier_rules {
    /* Nonzero if the compiler takes the UTF-8 `text` as an identifier or
     * keyword. */
    int (*is_identifier)(const char *text, size_t len);
    /* Rust's debug form of the string `text` (`{:?}`), for the message that
     * refuses it: written to `out` when it fits in `capacity` bytes; returns
     * its length in bytes either way. */
    size_t (*debug_form)(const char *text, size_t len, char *out, size_t capacity);
} vexa_identifier_rules;

/* As vexa_expand, but a group that the engine writes from fixed text (all its
 * tokens created, with the call-site span) may come back as one VEXA_OP_TEXT
 * op instead of its ops: its source text, which TokenStream::from_str reads
 * back as that one group. Tokens are separated by one space and a joint
 * punctuation touches the next token, so the text keeps Joint and Alone
 * spacing. The texts of all TEXT ops of one result, joined by spaces, read
 * back as their groups in order. The answer also comes arranged as an
 * assembly (see vexa_assembly), which is what the shim reads.
 * `rules`, when not null, decide what an identifier is (both functions set);
 * without them, as in vexa_expand, the engine's own tables (Unicode 17.0) do. */
void vexa_expand_text(size_t derive, const vexa_token *tokens, size_t token_count,
                      const char *arena, size_t arena_len,
                      const vexa_identifier_rules *rules, vexa_result *result);

void vexa_release(vexa_result *result);

#ifdef __cplusplus
}
#endif

#endif
