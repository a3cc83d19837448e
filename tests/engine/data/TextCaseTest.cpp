#include "engine/data/TextCase.h"

#include <gtest/gtest.h>

TEST(TextCase, UpperCaseKeepsUtf8WholeAndCapitalisesTheLettersOfTheLanguageFiles) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Kirchwald", "KIRCHWALD"},
        {"Aldenbrück", "ALDENBRÜCK"},
        {"café à côté", "CAFÉ À CÔTÉ"},
        {"Straße", "STRASSE"},  // no single-letter capital in use
        {"Łódź, Dvořák, Øresund", "ŁÓDŹ, DVOŘÁK, ØRESUND"},
        {"ÿ", "Ÿ"},
        {"Москва, Αθηνα", "МОСКВА, ΑΘΗΝΑ"},
        {"3 × 4 ÷ 2", "3 × 4 ÷ 2"},  // signs stay
        {"ÄÖÜ", "ÄÖÜ"},
        {"", ""},
        {"\xC3", "\xC3"},  // a cut-off sequence is kept, not read past
    };
    for (const auto& c : cases) EXPECT_EQ(engine::upperCase(c.in), c.out) << c.in;
}
