/*
 * Pins down the text and bytes of fixed-width fields: accent folding, padding and cutting, numbers
 * in Oracle and pattern style, and the Windows-1252 encoding. The larger tests send a table of
 * cases through one function and stream the inputs into the failure message, so a failing row can
 * be told from the others. The separators and the code page variable are process-wide state, so a
 * test that changes them puts the old values back before it ends.
 */
#include "ansicodepage.h"
#include "campofixo.h"
#include "errors.h"
#include "formatanumero.h"
#include "librarysettings.h"
#include "testhelpers.h"
#include "utilitariostexto.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

// The flag only adds the deletion of special characters; the listed letters are replaced with or
// without it. An accented letter outside the list passes unchanged unless it counts as special: ý
// stays without the flag and disappears with it, while ê stays in both cases.
TEST(RemoveAcentos, ReplacesTheListedLettersAndDeletesTheSpecialCharactersWhenAsked) {
    struct Case {
        const char* text;
        bool removeEspeciais;
        const char* expected;
    };
    // The long row of special characters hides one À among them. It comes out as A while
    // everything around it is deleted, so replacement and deletion are both seen at work in one
    // call.
    const Case cases[] = {
        {"São Paulo", false, "Sao Paulo"},
        {"Ação", true, "Acao"},
        {"Bênção", true, "Bêncao"}, // ê is not among the letters replaced
        {"ÚNICO", false, "UNICO"},
        {"áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ", true, "aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN"},
        {"êÊëËîÎïÏûÛýÿ", false, "êÊëËîÎïÏûÛýÿ"},
        {"RUA DAS FLORES,123", false, "RUA DAS FLORES,123"},
        {"RUA DAS FLORES,123", true, "RUA DAS FLORES123"},
        {"<>!#$%¨&*()_+={}[]?;:,|~^´æÆø£ØƒªºÀ¿®½¼ßµþýÝ@\"`", true, "A"},
        {"Rua 7 - Bl. A/2 d'Ávila", true,
         "Rua 7 - Bl. A/2 d'Avila"}, // full stop, hyphen, slash, apostrophe stay
        {"", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removeAcentos(QString::fromUtf8(c.text), c.removeEspeciais), QString::fromUtf8(c.expected))
            << c.text << " / " << c.removeEspeciais;
    }
}

// A width of zero or below gives empty text instead of an error. QString compares null and empty
// as equal, so these checks fix the text and not whether the result is null.
TEST(TextHelpers, SpacesCharacterSwapAndDigits) {
    EXPECT_EQ(espacos(3), QStringLiteral("   "));
    EXPECT_EQ(espacos(0), QString());
    EXPECT_EQ(espacos(-2), QString());
    EXPECT_EQ(trocaCaractere(QStringLiteral("-23.55.1"), u'.', u','), QStringLiteral("-23,55,1"));
    EXPECT_EQ(trocaCaractere(QStringLiteral("abc"), u'x', u'y'), QStringLiteral("abc"));
    // Only 0 to 9 count as digits. QChar::isDigit would also accept the Arabic-Indic ٣, and
    // QChar::isNumber the superscripts too.
    EXPECT_EQ(somenteNumeros(QStringLiteral("01.310-100 ²³ ٣")), QStringLiteral("01310100"));
    EXPECT_EQ(somenteNumeros(QStringLiteral("sem dígitos")), QString());
}

// Kind A is filled with blanks on the right, kind N with zeros on the left, and both keep the
// first characters when the value is too long. The width counts characters, not UTF-8 bytes: "São,
// Paulo" has 10, so a width of 12 adds two blanks. Folding also deletes the comma, which leaves 9
// characters and needs three.
TEST(FormataCampo, KindsAAndNPadCutAndFold) {
    struct Case {
        const char* value;
        TipoCampo tipo;
        int largura;
        bool dobra;
        const char* expected;
    };
    const Case cases[] = {
        {"  abc  ", TipoCampo::A, 5, false, "abc  "},
        {"abcdef", TipoCampo::A, 3, false, "abc"},
        {"\t x\r\n", TipoCampo::A, 3, false, "x  "},         // control characters are trimmed like blanks
        {"\xC2\xA0x", TipoCampo::A, 3, false, "\xC2\xA0x "}, // a no-break space is not
        {"", TipoCampo::A, 2, false, "  "},
        {"12", TipoCampo::N, 5, false, "00012"},
        {"-5", TipoCampo::N, 4, false, "00-5"}, // the sign stays behind the zeros
        {".50", TipoCampo::N, 15, false, "000000000000.50"},
        {"120.00", TipoCampo::N, 5, false, "120.0"}, // a longer number loses its last digits
        {" 7 ", TipoCampo::N, 3, false, "007"},
        {"", TipoCampo::N, 3, false, "000"},
        {"São, Paulo", TipoCampo::A, 12, true, "Sao Paulo   "},
        {" (abc) ", TipoCampo::A, 4, true, "abc "}, // folded before it is trimmed
        {"São, Paulo", TipoCampo::A, 12, false, "São, Paulo  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formataCampo(QString::fromUtf8(c.value), c.tipo, c.largura, c.dobra),
                  QString::fromUtf8(c.expected))
            << c.value << " / " << c.largura;
    }
    EXPECT_EQ(zeros(4), QStringLiteral("0000"));
}

// Rounding works on the decimal text of the number, with halves going away from zero: 0.125 gives
// .13, where half-to-even would give .12, and 2.675 gives 2.68, where rounding the stored double
// would give 2.67. At most 13 integer digits fit, counted after rounding. A larger number becomes
// pound signs, whose count depends on the decimals and not on the value or its sign.
TEST(ToCharFM, OracleFillModeTextWithTheDecimalCharacterReplaced) {
    struct Case {
        double value;
        int decimals;
        const char* separator;
        const char* expected;
    };
    const Case cases[] = {
        {0.5, 2, ".", ".50"}, // no integer digit below 1
        {0, 2, ".", "0.00"},  // except for zero itself
        {-0.5, 2, ".", "-.50"},
        {120, 2, ".", "120.00"},
        {1234.5, 2, "", "123450"}, // the vehicle capacities drop the decimal character
        {0.5, 2, "", "50"},
        {0.125, 2, ".", ".13"}, // half away from zero
        {-0.125, 2, ".", "-.13"},
        {2.675, 2, ".", "2.68"}, // decimal rounding, though the double lies just below 2.675
        {1.0005, 3, ".", "1.001"},
        {0.995, 2, ".", "1.00"},
        {-0.001, 2, ".", "-.00"}, // Oracle keeps the sign of a value that rounds to zero
        {0.0004, 3, ".", ".000"},
        {16.5, 3, ".", "16.500"},
        {4337.85, 2, ".", "4337.85"},
        {1234567890123.456, 2, ".", "1234567890123.46"},
        {9999999999999.99, 2, ".", "9999999999999.99"},
        {99999999999999.0, 2, ".", "#################"},  // 14 integer digits: pound signs
        {9999999999999.996, 2, ".", "#################"}, // 14 once rounded
        {1e13, 3, ".", "##################"},
        {-1e15, 2, ".", "#################"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toCharFM(c.value, c.decimals, QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.expected))
            << c.value << " / " << c.decimals;
    }
}

// In the pattern the comma asks for grouping and the point marks the decimals, whatever separators
// the output uses. Zeros set a minimum of digits and never cut: nine of them turn 12.5 into
// 000000012,500000 but leave the ten digits of 1234567890.5 whole. A # prints nothing for a
// missing digit, so "#" with 0 is empty.
TEST(FormatFloat, PatternsWithTheLibrarySeparators) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {",0.000", 1234.5, "1.234,500"},
        {",0.000", 0, "0,000"},
        {",0.000", 0.5, "0,500"},
        {",0.000", 999.9995, "1.000,000"},
        {",0.000", -1234567.8915, "-1.234.567,892"},
        {",0.000", -0.0001, "0,000"}, // no sign on a value that rounds to zero
        {",0.000", 123456789012.25, "123.456.789.012,250"},
        {"000000000.000000", 12.5, "000000012,500000"},
        {"000000000.000000", 1234567890.5, "1234567890,500000"},
        {"##,##0", 1234567, "1.234.567"},
        {"##,##0", 0.4, "0"},
        {"##,##0.00", 999.995, "1.000,00"},
        {"#.00", 0.5, ",50"},
        {"#", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.pattern), c.value), QString::fromLatin1(c.expected))
            << c.pattern << " / " << c.value;
    // Optional decimals and literal text are refused with an Error rather than ignored.
    EXPECT_THROW(formatFloat(QStringLiteral("0.0#"), 1), Error);
    EXPECT_THROW(formatFloat(QStringLiteral("0.00 kg"), 1), Error);
}

TEST(FormatFloat, FollowsTheSeparatorsInForceWhenCalled) {
    LibrarySettings& settings = librarySettings();
    // The settings are one shared object, so a copy is kept. The text is made while the swapped
    // separators are in force and compared once the old ones are back.
    const LibrarySettings saved = settings;
    settings.decimalSeparator = u'.';
    settings.thousandSeparator = u',';
    const QString text = formatFloat(QStringLiteral(",0.000"), 1234.5);
    settings = saved;
    EXPECT_EQ(text, QStringLiteral("1,234.500"));
}

TEST(AnsiCodePage, Windows1252WithAQuestionMarkForEveryUnitItLacks) {
    const AnsiCodePage& page = AnsiCodePage::workstation();
    // U+0081 has no printable character in Windows-1252 but still maps to byte 0x81, which the
    // round trip over all bytes further down relies on.
    EXPECT_EQ(page.encode(u"Ação €…Ÿ\u0081"), QByteArray("A\xE7\xE3o \x80\x85\x9F\x81"));
    // A letter missing from the page becomes a question mark, not its closest plain letter. The
    // expected literal is split after \xF3 because the d that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(page.encode(u"\u0113 \u0141\u00F3d\u017A \u4E2D"), QByteArray("? ?\xF3"
                                                                            "d? ?"));
    // A character beyond the 16-bit range is two units wide in the fixed-width fields, and stays so.
    EXPECT_EQ(page.encode(QString::fromUtf8("a\xF0\x9F\x98\x80z")), QByteArray("a??z"));
    EXPECT_EQ(page.encode(u"\r\n\t"), QByteArray("\r\n\t"));
}

TEST(AnsiCodePage, ReadingGivesBackTheCharacterOfEveryByte) {
    const AnsiCodePage& page = AnsiCodePage::workstation();
    EXPECT_EQ(page.decode("A\xE7\xE3o \x80\x85\x9F\xB4"), QStringLiteral("Ação €…Ÿ´"));
    // Encoding the decoded text back to the same 256 bytes also proves that no two bytes share a
    // character.
    QByteArray every;
    for (int byte = 0; byte < 256; ++byte)
        every.append(char(byte));
    const QString text = page.decode(every);
    // One unit per byte is what keeps field positions equal in text and file.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(page.encode(text), every);
}

TEST(AnsiCodePage, TheDeploymentNamesTheCodePage) {
    {
        // The inner block ends this setting before the next one is made, so the second object
        // saves and later restores the value from outside the test.
        const EnvironmentValue setting("ZORVA_ANSI_CODEPAGE", "Windows-1252");
        EXPECT_NO_THROW(AnsiCodePage::workstation());
    }
    const EnvironmentValue setting("ZORVA_ANSI_CODEPAGE", "utf-8");
    // The variable is read again on a later call, so the second name is refused although the first
    // was accepted. The exception is caught by hand because its message, which quotes the refused
    // name, is checked too.
    try {
        AnsiCodePage::workstation();
        ADD_FAILURE() << "utf-8 accepted";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Página de código ANSI não suportada: \"utf-8\"."));
    }
}
