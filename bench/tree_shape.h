#pragma once
// Tree shapes for the bench generator, held as one byte of child flags per
// node in preorder: enough to write both the shape code and the payloads,
// and small enough for trees of tens of millions of nodes.

#include <cstdint>
#include <vector>

#include "random_source.h"

enum class ShapeName { random, leftChain, rightChain, comb, fullRandom };

inline constexpr std::uint8_t HAS_LEFT = 1;
inline constexpr std::uint8_t HAS_RIGHT = 2;

// Whether `nodes` nodes can take this shape (comb and full-random need every
// node to have 0 or 2 children, so an odd count).
bool shapeFits(ShapeName shape, std::uint32_t nodes);

// The child flags of every node in preorder; `nodes` must fit the shape.
std::vector<std::uint8_t> makeShape(ShapeName shape, std::uint32_t nodes, RandomSource& random);
