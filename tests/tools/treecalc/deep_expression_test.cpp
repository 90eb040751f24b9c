// Depth is no limit: combs of five million operator nodes, each with a leaf
// on one side, evaluate without exhausting the stack.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/tools/treecalc/expression_tree.h"

namespace {

using namespace trees;
using namespace trees::treecalc;
using trees::testing::RecordedEvaluation;

constexpr std::size_t OPERATORS = 5'000'000;

char PLUS[] = "+";
char ONE[] = "1";
char BAD[] = "x";

enum class Spine { Left, Right };

const char* spineName(Spine spine) { return spine == Spine::Left ? "LeftSpine" : "RightSpine"; }
void PrintTo(Spine spine, std::ostream* os) { *os << spineName(spine); }

// Operator nodes first, then one leaf beside each and one at the bottom.
std::vector<BinaryNode> comb(Spine spine, char* bottomText)
{
    std::vector<BinaryNode> nodes(2 * OPERATORS + 1);
    for (std::size_t i = 0; i < OPERATORS; ++i) {
        BinaryNode& op = nodes[i];
        op.text = PLUS;
        BinaryNode* below = &nodes[i + 1 < OPERATORS ? i + 1 : 2 * OPERATORS];
        BinaryNode* beside = &nodes[OPERATORS + i];
        beside->text = ONE;
        op.leftChild = spine == Spine::Left ? below : beside;
        op.rightChild = spine == Spine::Left ? beside : below;
    }
    nodes[2 * OPERATORS].text = bottomText;
    return nodes;
}

class DeepComb : public ::testing::TestWithParam<Spine> {};

TEST_P(DeepComb, SumsEveryLeaf)
{
    const std::vector<BinaryNode> nodes = comb(GetParam(), ONE);
    RecordedEvaluation recorded;
    EXPECT_EQ(evaluateNode(nodes.data(), recorded.evaluation), static_cast<Extended>(OPERATORS + 1));
    EXPECT_FALSE(recorded.evaluation.failed());
    EXPECT_EQ(recorded.shown(), "");
    // With room for exactly the operators that wait at the bottom.
    RecordedEvaluation withRoom;
    EXPECT_EQ(evaluateNodeWithRoom(nodes.data(), withRoom.evaluation, OPERATORS), static_cast<Extended>(OPERATORS + 1));
    EXPECT_EQ(withRoom.shown(), "");
}

TEST_P(DeepComb, FaultAtTheBottomStopsEveryLaterNode)
{
    const std::vector<BinaryNode> nodes = comb(GetParam(), BAD);
    RecordedEvaluation recorded;
    const Extended value = evaluateNode(nodes.data(), recorded.evaluation);
    EXPECT_EQ(recorded.shown(), "\n\tError in number: x\n");
    EXPECT_TRUE(recorded.evaluation.failed());
    // Left spine: the rejected 1 comes up and every leaf beside it is skipped.
    // Right spine: every leaf beside is summed before the bottom is reached.
    EXPECT_EQ(value, GetParam() == Spine::Left ? 1.0L : static_cast<Extended>(OPERATORS + 1));
}

INSTANTIATE_TEST_SUITE_P(Spines, DeepComb, ::testing::Values(Spine::Left, Spine::Right),
                         [](const auto& p) { return std::string(spineName(p.param)); });

}  // namespace
