/*
 * Fixes the rules of three text helpers by input and expected output: literal replacement, upper
 * casing and the text of a QVariant.
 */
#include "utilitariostexto.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

// The search goes on after the match just replaced: in "aaa" the match at 0 uses two letters, and
// the single a left over stays, giving "ba".
TEST(SubstituiTexto, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"},   // inserted text is not scanned again
        {"aba", "a", "aa", "aabaa"}, // a replacement holding the search text does not loop
        {"a,b,,c", ",", ";", "a;b;;c"},
        {"abc", "", "x", "abc"}, // an empty search text changes nothing
        {"", "a", "b", ""},
        {"São Paulo", "ã", "a", "Sao Paulo"},
        {"aaa", "aa", "b", "ba"}, // overlapping matches: leftmost first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubstituiTexto(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                                 QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.search;
    }
}

// Only a to z change. QString::toUpper would also turn ã into Ã.
TEST(UpperCaseAscii, KeepsAccentedLettersAsTheyAre) {
    EXPECT_EQ(upperCaseAscii(QStringLiteral("distribuidora são joão ltda")),
              QStringLiteral("DISTRIBUIDORA SãO JOãO LTDA"));
    EXPECT_EQ(upperCaseAscii(QStringLiteral("Açúcar 1ª")), QStringLiteral("AçúCAR 1ª"));
}

// QString::number with its default six digits would write the large value as 1.23457e+14. An
// invalid QVariant gives empty text.
TEST(VariantText, NumbersUseAPointAndNoExponentForOrderNumbers) {
    EXPECT_EQ(variantText(QVariant(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(variantText(QVariant(123456789012345.0)), QStringLiteral("123456789012345"));
    EXPECT_EQ(variantText(QVariant(qlonglong(42))), QStringLiteral("42"));
    EXPECT_EQ(variantText(QVariant()), QString());
}
