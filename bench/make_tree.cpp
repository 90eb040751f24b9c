// bench_make_tree: writes a large, well-formed tree file for the benchmarks.
//
//   bench_make_tree --shape random|left-chain|right-chain|comb|full-random
//                   --nodes N [--payload random|constant:X|expression]
//                   [--seed S] [--kind HEX] [--out FILE]
//
// The same options and seed give the same file, byte for byte, everywhere.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "out_buffer.h"
#include "random_source.h"
#include "tree_shape.h"
#include "tree_writer.h"

namespace {

// As signed numbers the defaults are 4727 and 8823, so they fall on opposite sides of
// KIND_STRING_LIMIT. A changed default must stay on its side, or parseOptions refuses its own
// choice.
constexpr std::uint16_t DEFAULT_NUMBER_KIND = 0x1277;
constexpr std::uint16_t DEFAULT_STRING_KIND = 0x2277;
// Equals 0x17FF and is compared with the kind read as a signed 16-bit number, so 0x8000 and up
// turn negative and count as number kinds.
constexpr int KIND_STRING_LIMIT = 6143;

// Zero nodes means --nodes was not given. An empty kind means it follows from the payload, and
// parseOptions fills it in before it returns Parsed::run.
struct Options {
    ShapeName shape = ShapeName::random;
    std::uint32_t nodes = 0;
    PayloadRule payload;
    std::uint64_t seed = 1;
    std::optional<std::uint16_t> kind;
    std::string out = "Tree1.tre";
};

constexpr std::string_view USAGE =
    "usage: bench_make_tree --shape random|left-chain|right-chain|comb|full-random --nodes N\n"
    "                       [--payload random|constant:X|expression] [--seed S] [--kind HEX]\n"
    "                       [--out FILE]\n";

// Always returns false, so a caller can print the message and report failure in one return
// statement.
bool fail(std::string_view message) {
    std::fprintf(stderr, "bench_make_tree: %.*s\n%.*s", static_cast<int>(message.size()),
                 message.data(), static_cast<int>(USAGE.size()), USAGE.data());
    return false;
}

// Succeeds only if the whole text is one number that fits the type: "12x" stops at the x and is
// refused, as are a leading plus and, for unsigned types, a minus. The target may have changed
// even when the result is false.
template <class Number>
bool parseWhole(std::string_view text, Number& number, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    return !text.empty() && error == std::errc{} && stop == end;
}

std::optional<ShapeName> parseShape(std::string_view text) {
    if (text == "random") return ShapeName::random;
    if (text == "left-chain") return ShapeName::leftChain;
    if (text == "right-chain") return ShapeName::rightChain;
    if (text == "comb") return ShapeName::comb;
    if (text == "full-random") return ShapeName::fullRandom;
    return std::nullopt;
}

// "constant:-5" gives the value -5, which writePayloads later writes as FFFFFFFB. "constant:"
// alone or a number beyond 32 bits ends in nullopt.
std::optional<PayloadRule> parsePayload(std::string_view text) {
    if (text == "random") return PayloadRule{PayloadName::random, 0};
    if (text == "expression") return PayloadRule{PayloadName::expression, 0};
    constexpr std::string_view CONSTANT = "constant:";
    std::int32_t value = 0;
    if (text.starts_with(CONSTANT) && parseWhole(text.substr(CONSTANT.size()), value)) {
        return PayloadRule{PayloadName::constant, value};
    }
    return std::nullopt;
}

// Checks one option by itself and prints the reason when it refuses. Rules that join several
// options wait for parseOptions, since the options may come in any order.
bool applyOption(Options& options, std::string_view name, std::string_view value) {
    if (name == "--shape") {
        const auto shape = parseShape(value);
        if (!shape) return fail("unknown shape");
        options.shape = *shape;
    } else if (name == "--nodes") {
        // Refusing an explicit zero here leaves zero free to mean "not given".
        if (!parseWhole(value, options.nodes) || options.nodes == 0 || options.nodes > 0x7FFFFFFFu) {
            return fail("--nodes takes a whole number from 1 to 2147483647");
        }
    } else if (name == "--payload") {
        const auto payload = parsePayload(value);
        if (!payload) return fail("--payload takes random, constant:X (X a signed 32-bit number) or expression");
        options.payload = *payload;
    } else if (name == "--seed") {
        if (!parseWhole(value, options.seed)) return fail("--seed takes a whole number");
    } else if (name == "--kind") {
        std::uint16_t kind = 0;
        // Four hexadecimal digits always fit 16 bits. A prefix is refused too: "0x12" is short
        // enough, but parsing stops at the x.
        if (value.size() > 4 || !parseWhole(value, kind, 16)) return fail("--kind takes 1 to 4 hexadecimal digits");
        options.kind = kind;
    } else if (name == "--out") {
        if (value.empty()) return fail("--out takes a file name");
        options.out = value;
    } else {
        return fail("unknown option " + std::string(name));
    }
    return true;
}

// What the options do, for --help.
constexpr std::string_view HELP =
    "Writes a well-formed tree file of N nodes; the same options give the same file.\n"
    "  --shape      random (each subtree's size split uniformly), left-chain,\n"
    "               right-chain, comb (a left spine of operator nodes, each with a\n"
    "               right leaf) or full-random (every node 0 or 2 children); comb\n"
    "               and full-random need an odd N\n"
    "  --nodes      N, from 1 to 2147483647\n"
    "  --payload    random numbers (the default), constant:X, or expression (a\n"
    "               string tree: + - * in inner nodes, short decimals in leaves)\n"
    "  --seed       S, a whole number (default 1)\n"
    "  --kind       1 to 4 hexadecimal digits (default 1277 for numbers, 2277 for\n"
    "               texts)\n"
    "  --out        FILE (default Tree1.tre)\n"
    "  --help       this text\n";

enum class Parsed { run, help, refused };

Parsed refuse(std::string_view message) {
    fail(message);
    return Parsed::refused;
}

// A repeated option overrides the earlier one.
Parsed parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            std::printf("%.*s%.*s", static_cast<int>(USAGE.size()), USAGE.data(), static_cast<int>(HELP.size()),
                        HELP.data());
            // The flush brings out a write error while the exit status can still show it.
            return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? Parsed::help : Parsed::refused;
        }
        std::string_view value;
        // Splits at the first equals sign, so "--out=a=b" names the file "a=b". The value is taken
        // before name is shortened, because it is cut from the same text.
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
            // The next argument is the value whatever it looks like, even if it starts with
            // dashes.
            value = argv[++i];
        } else {
            return refuse("option " + std::string(name) + " needs a value");
        }
        if (!applyOption(options, name, value)) return Parsed::refused;
    }
    if (options.nodes == 0) return refuse("--nodes is required");
    // makeShape relies on this check: a comb of 2 nodes would give the root a right child only.
    if (!shapeFits(options.shape, options.nodes)) {
        return refuse("comb and full-random trees give every node 0 or 2 children: --nodes must be odd");
    }
    const bool textPayload = options.payload.name == PayloadName::expression;
    if (!options.kind) {
        options.kind = textPayload ? DEFAULT_STRING_KIND : DEFAULT_NUMBER_KIND;
    }
    // The reader decides from the kind whether records carry texts, so the
    // kind has to agree with the payloads or the file cannot be read back.
    const bool stringKind = static_cast<std::int16_t>(*options.kind) > KIND_STRING_LIMIT;
    // Catches both mismatches: 2277 with random numbers, and 9000, which is negative when signed,
    // with expressions.
    if (stringKind != textPayload) {
        return refuse(textPayload ? "expression payloads need a string kind (above 17FF, below 8000)"
                                : "number payloads need a number kind (at most 17FF, or 8000 and up)");
    }
    return Parsed::run;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    switch (parseOptions(argc, argv, options)) {
    case Parsed::help: return 0;
    case Parsed::refused: return 2;
    case Parsed::run: break;
    }
    // The stream numbers 1 and 2 help determine the output, so changing them changes the file a
    // seed gives.
    RandomSource shapeRandom = makeRandomSource(options.seed, 1);
    RandomSource payloadRandom = makeRandomSource(options.seed, 2);
    const std::vector<std::uint8_t> flags = makeShape(options.shape, options.nodes, shapeRandom);

    OutBuffer out;
    out.file = std::fopen(options.out.c_str(), "wb");
    if (out.file == nullptr) {
        std::fprintf(stderr, "bench_make_tree: cannot create %s\n", options.out.c_str());
        return 1;
    }
    // Both writers walk the same flags, so the shape code and the payload records describe the
    // same nodes in the same order.
    writeHeadAndShape(out, *options.kind, flags);
    writePayloads(out, flags, options.payload, payloadRandom);
    // OutBuffer does not flush itself, so without this call the last partial block would be lost.
    flushOut(out);
    // Closing can fail too, when stdio writes out what it still holds, so its result counts as
    // part of the writing.
    const bool closed = std::fclose(out.file) == 0;
    if (out.failed || !closed) {
        // Removes the partial file so that no benchmark reads a cut-off tree.
        std::remove(options.out.c_str());
        std::fprintf(stderr, "bench_make_tree: cannot write %s\n", options.out.c_str());
        return 1;
    }
    return 0;
}
