#include "tools/levelsum/level_sum.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "treelib/report_text.h"
#include "treelib/tool_failure.h"
#include "treelib/wrapping.h"

namespace trees {

namespace {

// A right subtree still to be entered, and the level of its root.
template <class Depth>
struct PendingRight {
    const BinaryNode* node;
    Depth depth;
};

// A signed 32-bit number in decimal, written so that it ends just before
// `end`; returns where it starts. All ten digit places are filled from
// independent divisions, the leading zeros in the (at most ten) bytes before
// the number, which the caller writes over: a deep tree's report holds
// millions of numbers.
char* decimalBefore(char* end, std::int32_t number)
{
    static constexpr char PAIRS[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    static constexpr std::uint32_t POWERS[] = {10u,      100u,      1000u,      10000u,     100000u,
                                               1000000u, 10000000u, 100000000u, 1000000000u};
    // Through unsigned arithmetic, so that the smallest value has no overflow.
    auto magnitude = static_cast<std::uint32_t>(number);
    if (number < 0) magnitude = 0u - magnitude;
    std::size_t digits = 1;
    for (const std::uint32_t power : POWERS) digits += magnitude >= power ? 1u : 0u;
    const std::uint32_t low = magnitude % 100000000u;
    const std::uint32_t lowHigh = low / 10000u;
    const std::uint32_t lowLow = low % 10000u;
    std::memcpy(end - 10, PAIRS + 2 * (magnitude / 100000000u), 2);
    std::memcpy(end - 8, PAIRS + 2 * (lowHigh / 100u), 2);
    std::memcpy(end - 6, PAIRS + 2 * (lowHigh % 100u), 2);
    std::memcpy(end - 4, PAIRS + 2 * (lowLow / 100u), 2);
    std::memcpy(end - 2, PAIRS + 2 * (lowLow % 100u), 2);
    char* start = end - digits;
    if (number < 0) *--start = '-';
    return start;
}

}  // namespace

LevelLineWriter::LevelLineWriter(std::string_view pattern, std::int32_t firstLevel)
    : pattern_(pattern), level_(firstLevel)
{
    std::memset(levelDigits_, '0', NUMBER_ROOM);
    levelLength_ = static_cast<std::size_t>(levelDigits_ + NUMBER_ROOM - decimalBefore(levelDigits_ + NUMBER_ROOM, firstLevel));
    // Taken apart only when the pattern is three short plain texts around the
    // two numbers (in order, or both by position); formatTo serves any other.
    std::array<std::string, 3> pieces;
    std::array<int, 2> arguments{};
    std::size_t found = 0;
    bool byPosition = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            pieces[found] += pattern[i];
            continue;
        }
        const std::string_view rest = pattern.substr(i + 1);
        if (rest.starts_with('%')) {
            pieces[found] += '%';
            i += 1;
            continue;
        }
        if (found == 2) return;
        if (rest.starts_with('d') && (found == 0 || !byPosition)) {
            arguments[found] = static_cast<int>(found);
            i += 1;
        } else if ((rest.starts_with("1$d") || rest.starts_with("2$d")) && (found == 0 || byPosition)) {
            byPosition = true;
            arguments[found] = rest[0] - '1';
            i += 3;
        } else {
            return;
        }
        ++found;
    }
    if (found != 2 || arguments[0] == arguments[1]) return;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].size() > PIECE_ROOM) return;
        std::memcpy(pieces_[k].bytes + PIECE_ROOM - pieces[k].size(), pieces[k].data(), pieces[k].size());
        pieces_[k].size = pieces[k].size();
    }
    sumFirst_ = arguments[0] == 1;
    prepared_ = true;
}

void LevelLineWriter::write(OutputBuffer& out, std::int32_t sum)
{
    if (counterSpent_) failTool(std::string(TREE_TOO_DEEP_TEXT));  // no line can name this level
    if (!prepared_) {
        formatTo(out, pattern_, {level_, sum});
    } else {
        // The line is built from its end backwards. Pieces and the level's
        // digits are kept at the end of rooms of a fixed size and copied
        // whole: what lands before each is written over by what comes before
        // it in the line. Copies of a constant size, no calls.
        char line[3 * PIECE_ROOM + 2 * NUMBER_ROOM];
        char* const end = line + sizeof line;
        char* at = end;
        auto putPiece = [&at](const Piece& piece) {
            std::memcpy(at - PIECE_ROOM, piece.bytes, PIECE_ROOM);
            at -= piece.size;
        };
        auto putLevel = [&at, this] {
            std::memcpy(at - NUMBER_ROOM, levelDigits_, NUMBER_ROOM);
            at -= levelLength_;
        };
        putPiece(pieces_[2]);
        if (sumFirst_)
            putLevel();
        else
            at = decimalBefore(at, sum);
        putPiece(pieces_[1]);
        if (sumFirst_)
            at = decimalBefore(at, sum);
        else
            putLevel();
        putPiece(pieces_[0]);
        out.write(at, static_cast<std::size_t>(end - at));
    }
    nextLevel();
}

void LevelLineWriter::nextLevel()
{
    if (level_ == std::numeric_limits<std::int32_t>::max()) {
        counterSpent_ = true;
        return;
    }
    ++level_;
    // The level's digits, at the end of their room of '0's, count up in place.
    std::size_t i = NUMBER_ROOM;
    while (levelDigits_[i - 1] == '9') levelDigits_[--i] = '0';
    levelDigits_[i - 1] = static_cast<char>(levelDigits_[i - 1] + 1);
    levelLength_ = std::max(levelLength_, NUMBER_ROOM - i + 1);
}

LevelSum sumLevel(const BinaryNode* node, std::int32_t depth)
{
    LevelSum level;
    std::vector<PendingRight<std::int32_t>> pendingRights;  // how far below each the level lies
    for (;;) {
        // Down to the level: the left child first, its right sibling waits.
        while (depth > 0) {
            const BinaryNode* left = node->leftChild;
            const BinaryNode* right = node->rightChild;
            if (left != nullptr) {
                if (right != nullptr) pendingRights.push_back({right, depth - 1});
                node = left;
            } else if (right != nullptr) {
                node = right;
            } else {
                break;  // this branch ends above the level
            }
            --depth;
        }
        if (depth == 0) {
            level.sum = wrapAdd(level.sum, node->value);
            if (node->leftChild != nullptr || node->rightChild != nullptr) level.nextLevelFound = true;
        }
        if (pendingRights.empty()) return level;
        node = pendingRights.back().node;
        depth = pendingRights.back().depth;
        pendingRights.pop_back();
    }
}

std::vector<std::int32_t> sumLevels(const BinaryNode* root, std::int32_t deepestLevel)
{
    std::vector<std::int32_t> sums;
    std::vector<PendingRight<std::size_t>> pendingRights;
    const auto deepest = static_cast<std::size_t>(deepestLevel);
    const BinaryNode* node = root;
    std::size_t depth = 0;
    for (;;) {
        // Preorder meets every level first through its leftmost node, one below a level already met.
        if (depth == sums.size()) {
            if (depth > deepest) failTool(std::string(TREE_TOO_DEEP_TEXT));
            sums.push_back(0);
        }
        sums[depth] = wrapAdd(sums[depth], node->value);
        const BinaryNode* left = node->leftChild;
        const BinaryNode* right = node->rightChild;
        if (left != nullptr) {
            if (right != nullptr) pendingRights.push_back({right, depth + 1});
            node = left;
            ++depth;
        } else if (right != nullptr) {
            node = right;
            ++depth;
        } else if (!pendingRights.empty()) {
            node = pendingRights.back().node;
            depth = pendingRights.back().depth;
            pendingRights.pop_back();
        } else {
            return sums;
        }
    }
}

void writeLevelReport(OutputBuffer& out, const BinaryNode* root, const LevelSumTexts& texts)
{
    const std::vector<std::int32_t> sums = sumLevels(root);
    std::int32_t maxLevelSum = sums.front();  // the root's own sum, however small
    LevelLineWriter levelLines(texts.levelLine);
    for (const std::int32_t sum : sums) {
        if (sum > maxLevelSum) maxLevelSum = sum;
        levelLines.write(out, sum);
    }
    formatTo(out, texts.maximumLine, {maxLevelSum});
}

std::string buildLevelReport(const BinaryNode* root, const LevelSumTexts& texts)
{
    StringOutput out;
    writeLevelReport(out, root, texts);
    return out.text();
}

}  // namespace trees
