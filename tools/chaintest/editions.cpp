// The chain tester's verdicts in each edition.

#include "chain_test.h"
#include "code_page.h"

namespace {

constexpr auto RU_YES = cp1251(u8"Дерево является %d-цепью");
constexpr auto RU_NO = cp1251(u8"Дерево не является %d-цепью");

// Logical order: x comes first.
constexpr auto HE_YES = cp1255(u8"%d העץ הוא בעל שרשרת");
constexpr auto HE_NO = cp1255(u8"%d העץ אינו בעל שרשרת");

}  // namespace

const ChainTestEdition CHAIN_TEST_RUSSIAN{RU_YES, RU_NO};
const ChainTestEdition CHAIN_TEST_HEBREW{HE_YES, HE_NO};
