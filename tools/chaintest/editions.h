#pragma once
// The chain tester's verdicts in each edition; %1$d is x.

#include "tools/chaintest/chain_test.h"
#include "treelib/text/code_page.h"
#include "treelib/frame/edition.h"

namespace trees::chaintest {

namespace chain_test_texts {

inline constexpr ChainTestTexts ENGLISH{"Tree is %1$d-chain", "Tree is not %1$d-chain"};

inline constexpr auto RU_YES = cp1251(u8"Дерево является %1$d-цепью");
inline constexpr auto RU_NO = cp1251(u8"Дерево не является %1$d-цепью");
inline constexpr ChainTestTexts RUSSIAN{RU_YES, RU_NO};

// Logical order: x comes first.
inline constexpr auto HE_YES = cp1255(u8"%1$d העץ הוא בעל שרשרת");
inline constexpr auto HE_NO = cp1255(u8"%1$d העץ אינו בעל שרשרת");
inline constexpr ChainTestTexts HEBREW{HE_YES, HE_NO};

}  // namespace chain_test_texts

// The build makes one program per code listed here.
inline constexpr Edition<ChainTestTexts> CHAIN_TEST_EDITIONS[] = {
    {"En", chain_test_texts::ENGLISH},
    {"Ru", chain_test_texts::RUSSIAN},
    {"He", chain_test_texts::HEBREW},
};

}  // namespace trees::chaintest
