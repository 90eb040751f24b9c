#pragma once
// Writes a tree held as preorder child flags (tree_shape.h) as a tree file.

#include <cstdint>
#include <vector>

#include "out_buffer.h"
#include "random_source.h"

enum class PayloadName { random, constant, expression };

struct PayloadRule {
    PayloadName name = PayloadName::random;
    std::int32_t constant = 0;  // the value of every node for PayloadName::constant
};

// The signature, the kind, the shape code with its closing "#".
void writeHeadAndShape(OutBuffer& out, std::uint16_t kind, const std::vector<std::uint8_t>& flags);

// One payload record per node in preorder. Expression payloads carry texts
// (a string kind); the others are bare numbers.
void writePayloads(OutBuffer& out, const std::vector<std::uint8_t>& flags, const PayloadRule& rule,
                   RandomSource& random);
