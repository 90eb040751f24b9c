// The chain tester's verdicts in each edition; %1$d is x.

#include "tools/chaintest/chain_test.h"
#include "treelib/code_page.h"

namespace trees {

namespace {

constexpr auto RU_YES = cp1251(u8"Дерево является %1$d-цепью");
constexpr auto RU_NO = cp1251(u8"Дерево не является %1$d-цепью");
constexpr ChainTestTexts RUSSIAN{RU_YES, RU_NO};

// Logical order: x comes first.
constexpr auto HE_YES = cp1255(u8"%1$d העץ הוא בעל שרשרת");
constexpr auto HE_NO = cp1255(u8"%1$d העץ אינו בעל שרשרת");
constexpr ChainTestTexts HEBREW{HE_YES, HE_NO};

}  // namespace

const Edition<ChainTestTexts> CHAIN_TEST_EDITIONS[2] = {
    {"Ru", RUSSIAN},
    {"He", HEBREW},
};

}  // namespace trees
