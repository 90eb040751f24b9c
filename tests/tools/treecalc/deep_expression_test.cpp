// Depth is no limit: combs of five million operator nodes, each with a leaf
// on one side, evaluate without exhausting the stack.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "evaluate.h"
#include "fault.h"

namespace {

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

class DeepComb : public ::testing::TestWithParam<Spine> {
protected:
    void SetUp() override { evaluationFailed = false; }
};

TEST_P(DeepComb, SumsEveryLeaf)
{
    const std::vector<BinaryNode> nodes = comb(GetParam(), ONE);
    EXPECT_EQ(evaluateNode(nodes.data()), static_cast<Extended>(OPERATORS + 1));
    EXPECT_FALSE(evaluationFailed);
}

TEST_P(DeepComb, FaultAtTheBottomStopsEveryLaterNode)
{
    const std::vector<BinaryNode> nodes = comb(GetParam(), BAD);
    ::testing::internal::CaptureStdout();
    const Extended value = evaluateNode(nodes.data());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n\tError in number: x\n");
    EXPECT_TRUE(evaluationFailed);
    // Left spine: the rejected 1 comes up and every leaf beside it is skipped.
    // Right spine: every leaf beside is summed before the bottom is reached.
    EXPECT_EQ(value, GetParam() == Spine::Left ? 1.0L : static_cast<Extended>(OPERATORS + 1));
}

INSTANTIATE_TEST_SUITE_P(Spines, DeepComb, ::testing::Values(Spine::Left, Spine::Right),
                         [](const auto& p) { return std::string(spineName(p.param)); });

}  // namespace
