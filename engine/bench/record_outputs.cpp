// Runs every derive of a generated user crate through the engine and records
// each output as source text, for the replay derive of the expansion
// benchmark: outputs.bin holds the texts one after another, outputs.idx per
// item ten little-endian u32 pairs (offset, length) in registry order.
//
// usage: vexa_bench_record ITEMS_TXT OUT_DIR
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "mix.h"
#include "text/render.h"
#include "vexa/engine.h"

namespace {

// Shifting byte by byte fixes the order whatever the host's own: 258 is written as 02 01 00 00.
void put_u32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xff);
}

// Binary mode keeps newlines as they are, since translating them would shift the offsets stored in
// the index. A failed open also leaves the stream in a failed state, so the test after the write
// catches it too.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vexa_bench_record ITEMS_TXT OUT_DIR\n";
        return 2;
    }
    try {
        std::vector<vexa::bench::MixItem> items = vexa::bench::read_mix(argv[1]);
        const size_t derives = vexa_derive_count();
        std::string texts, index;
        size_t invocations = 0, tokens = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            const vexa::bench::MixItem& item = items[n];
            // The index stores no item numbers and a reader finds an item by its place, so the
            // numbers must run 0, 1, 2 without gaps.
            if (item.index != n) throw std::runtime_error("items are not numbered in order");
            // One slot per registered derive, empty for those the item does not carry, so each
            // item takes the same room in the index. With ten derives, the pair for item 2 and
            // derive 3 starts at byte 8 * (2 * 10 + 3) = 184.
            std::vector<std::string> outputs(derives);
            for (size_t d : item.derives) {
                vexa_result result;
                const vexa::LexedSource& in = item.tokens;
                vexa_expand(d, in.tokens.data(), in.tokens.size(), in.arena.data(), in.arena.size(), &result);
                if (result.status != VEXA_EXPANDED) {
                    // Copied before the release, which ends the life of the engine's message.
                    std::string message(result.message, result.message_len);
                    vexa_release(&result);
                    throw std::runtime_error("item " + std::to_string(n) + ": " + vexa_derive_name(d) +
                                             " did not expand: " + message);
                }
                // The slot is chosen by registry position, so the order of derives in the items
                // file does not affect the index.
                vexa::append_source_text(outputs[d], result.ops, result.op_count, in);
                tokens += vexa::count_output_tokens(result.ops, result.op_count, in);
                vexa_release(&result);
                ++invocations;
            }
            for (const std::string& text : outputs) {
                // The offset is the length of the texts so far, so it must be stored before the
                // append. Outputs of 5, 0 and 7 bytes give the pairs (0, 5), (5, 0) and (5, 7).
                put_u32(index, static_cast<uint32_t>(texts.size()));
                put_u32(index, static_cast<uint32_t>(text.size()));
                texts += text;
            }
        }
        std::string dir = argv[2];
        // Both files are written only after every item has expanded, so a refusal leaves earlier
        // outputs untouched.
        write_file(dir + "/outputs.bin", texts);
        write_file(dir + "/outputs.idx", index);
        std::cout << items.size() << " items, " << invocations << " derive invocations, " << tokens
                  << " output tokens, " << texts.size() << " bytes of output text\n";
    } catch (const std::exception& e) {
        std::cerr << "vexa_bench_record: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
