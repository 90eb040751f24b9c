#include "tree_shape.h"

namespace {

struct Split {
    std::uint32_t left;
    std::uint32_t right;
};

// How a subtree of `size` nodes shares its size - 1 descendants.
Split splitSubtree(ShapeName shape, std::uint32_t size, RandomSource& random) {
    const std::uint32_t rest = size - 1;
    switch (shape) {
    case ShapeName::random: {
        // As a random binary search tree splits: depth grows like log n.
        const std::uint32_t left = randomBelow(random, size);
        return {left, rest - left};
    }
    case ShapeName::leftChain:
        return {rest, 0};
    case ShapeName::rightChain:
        return {0, rest};
    case ShapeName::comb:
        // ((a + b) + c) + ...: the spine goes left, each leaf hangs right.
        return rest == 0 ? Split{0, 0} : Split{rest - 1, 1};
    case ShapeName::fullRandom:
        if (rest == 0) {
            return {0, 0};
        } else {
            // rest is even; an odd left size leaves an odd right size.
            const std::uint32_t left = 2 * randomBelow(random, rest / 2) + 1;
            return {left, rest - left};
        }
    }
    return {0, 0};
}

}  // namespace

bool shapeFits(ShapeName shape, std::uint32_t nodes) {
    if (nodes == 0) {
        return false;
    }
    if (shape == ShapeName::comb || shape == ShapeName::fullRandom) {
        return nodes % 2 == 1;
    }
    return true;
}

std::vector<std::uint8_t> makeShape(ShapeName shape, std::uint32_t nodes, RandomSource& random) {
    std::vector<std::uint8_t> flags;
    flags.reserve(nodes);
    // Sizes of subtrees still to be laid out; the top is the next in preorder.
    std::vector<std::uint32_t> pending{nodes};
    while (!pending.empty()) {
        const std::uint32_t size = pending.back();
        pending.pop_back();
        const Split split = splitSubtree(shape, size, random);
        std::uint8_t flag = 0;
        if (split.left > 0) {
            flag |= HAS_LEFT;
        }
        if (split.right > 0) {
            flag |= HAS_RIGHT;
        }
        flags.push_back(flag);
        if (split.right > 0) {
            pending.push_back(split.right);
        }
        if (split.left > 0) {
            pending.push_back(split.left);
        }
    }
    return flags;
}
