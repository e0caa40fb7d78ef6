/*
 * Checks the helpers that turn JSON into values and back, without a platform or a database. They
 * find a field or an id in a reply, convert numbers and dates, classify a status for the
 * integration log and blank credentials in texts that are kept or shown. The tests are tables of
 * input and expected result, and the edge rows carry the rules: the search and the id reader
 * answer bad input with an empty text, while the strict readers throw Error.
 */
#include "camposjson.h"
#include "consoleintegracao.h"
#include "errors.h"
#include "segredos.h"
#include "testhelpers.h"
#include "valoresjson.h"

#include <gtest/gtest.h>

// The walk of a reply: members in order, objects searched, arrays by their first element only.
TEST(CamposJson, FindsTheFirstMatchOfTheWalk) {
    // Names match without regard to case or outer spaces, and the first match wins: " ID " gives
    // 7, not 8. An array that is empty or starts with a plain value ends the search, so the
    // "success" after it is not found. One that starts with an object is searched in that object
    // only, then the walk goes on, which gives "true" and not "no". A name whose value is an
    // object or null yields an empty text, and characters outside ASCII come back as "?".
    const struct {
        const char* json;
        const char* nome;
        const char* valor;
    } casos[] = {
        {R"({"success":true,"data":"123"})", "success", "true"},
        {R"({"success":true,"data":"123"})", "data", "123"},
        {R"({"result":{"success":"true"}})", "success", "true"},
        {R"({"list":[],"success":"true"})", "success", ""},
        {R"({"list":[1,2],"success":"true"})", "success", ""},
        {R"({"list":[{"x":1},{"success":"no"}],"success":"true"})", "success", "true"},
        {R"({"data":{"id":"abc"}})", "data", ""},
        {R"({"data":{"id":"abc"}})", "id", "abc"},
        {R"({" ID ":7,"id":8})", "id", "7"},
        {R"({"data":null})", "data", ""},
        {R"({"data":12.5})", "data", "12.5"},
        {R"({"nome":"São Paulo"})", "nome", "S?o Paulo"},
        {R"(["success"])", "success", ""},
        {"não é json", "success", ""},
        {"", "success", ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(getCamposJsonString(QString::fromUtf8(caso.json), QString::fromUtf8(caso.nome)),
                  QString::fromUtf8(caso.valor))
            << caso.json << " " << caso.nome;
    }
}

TEST(CamposJson, ARepliesNestingIsBounded) {
    // Puts "success" inside 200 nested objects, so an unbounded walk would return "true". The
    // search gives up quietly with an empty text, while leJson refuses the same reply with an
    // error that speaks of levels.
    QString profundo;
    for (int i = 0; i < 200; ++i)
        profundo += QStringLiteral("{\"a\":");
    profundo += QStringLiteral("{\"success\":true}");
    for (int i = 0; i < 200; ++i)
        profundo += u'}';
    EXPECT_EQ(getCamposJsonString(profundo, QStringLiteral("success")), QString());
    try {
        leJson(profundo);
        FAIL() << "a reply nested 200 levels deep was read";
    } catch (const Error& erro) {
        EXPECT_TRUE(erro.message().contains(QStringLiteral("níveis"))) << erro.what();
    }
}

// An id is a non-blank text or an integer; anything else is no id.
TEST(CamposJson, PlatformIds) {
    // Stricter than the field search above: true and 1.5 are values there but no ids here. An
    // empty result covers a missing field, null, blanks and an array alike, so callers need one
    // test only.
    const struct {
        const char* json;
        const char* id;
    } casos[] = {
        {R"({"success":true,"data":"abc-1"})", "abc-1"},
        {R"({"success":true,"data":42})", "42"},
        {R"({"success":true,"data":""})", ""},
        {R"({"success":true,"data":"  "})", ""},
        {R"({"success":true,"data":null})", ""},
        {R"({"success":true,"data":true})", ""},
        {R"({"success":true,"data":1.5})", ""},
        {R"({"success":true,"data":[]})", ""},
        {R"({"success":true})", ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(idPlataforma(QString::fromUtf8(caso.json), QStringLiteral("data")),
                  QString::fromUtf8(caso.id))
            << caso.json;
}

TEST(ConsoleIntegracao, TheLogClassifiesEveryStatus) {
    // The rows sit on the edges of the ranges: 200 to 299 is done, 300 to 414 waits on the client,
    // 500 to 511 on the server, and what lies between or outside is unknown. 999, left by a login
    // that could not be sent, counts as the client's. The flag is 0 only for the finished range.
    const struct {
        int status;
        const char* situacao;
        int resolve;
    } casos[] = {
        {200, "Integração Concluida", 0},
        {201, "Integração Concluida", 0},
        {299, "Integração Concluida", 0},
        {300, "Integração Pendente (Cliente)", 1},
        {404, "Integração Pendente (Cliente)", 1},
        {414, "Integração Pendente (Cliente)", 1},
        {415, "ERRO DESCONHECIDO", 1},
        {450, "ERRO DESCONHECIDO", 1},
        {500, "Integração Pendente (Servidor)", 1},
        {511, "Integração Pendente (Servidor)", 1},
        {512, "ERRO DESCONHECIDO", 1},
        {999, "Integração Pendente (Cliente)", 1},
        {0, "ERRO DESCONHECIDO", 1},
        {199, "ERRO DESCONHECIDO", 1},
    };
    for (const auto& caso : casos) {
        const SituacaoLog situacao = situacaoIntegracao(caso.status);
        EXPECT_EQ(situacao.situacao, QString::fromUtf8(caso.situacao)) << caso.status;
        EXPECT_EQ(situacao.resolve, caso.resolve) << caso.status;
    }
    EXPECT_EQ(identificadorLog(QStringLiteral("Atualização Token"), TipoLog::Inclusao),
              QStringLiteral("Atualização Token INCLUSÃO"));
    // Without an identifier the operation stands alone, with no leading space.
    EXPECT_EQ(identificadorLog(QString(), TipoLog::Alteracao), QStringLiteral("ALTERAÇÃO"));
    EXPECT_EQ(identificadorLog(QStringLiteral("x"), TipoLog::Consulta), QStringLiteral("x CONSULTA"));
    EXPECT_EQ(identificadorLog(QStringLiteral("x"), TipoLog::Exclusao), QStringLiteral("x EXCLUSÃO"));
    EXPECT_EQ(identificadorLog(QStringLiteral("x"), TipoLog::Patch), QStringLiteral("x PATCH"));
}

// Login bodies and replies lose their credentials and tokens wherever they are kept or shown.
TEST(Segredos, CredentialsAndTokensAreBlanked) {
    // Field names stay and only the values go, also inside nested objects and whatever the case of
    // the name. Names match whole, so "token_type" keeps its value. A text that cannot be taken
    // apart but mentions a token is replaced entirely, because the secret's position in it is
    // unknown; one without such a word stays readable.
    const struct {
        const char* texto;
        const char* guardado;
    } casos[] = {
        {"grant_type=password&username=ana&password=s%26nha", "grant_type=password&username=&password="},
        {R"({"operationCode":"OP","userCode":"ana","uuid":"s3nha"})",
         R"({"operationCode":"OP","userCode":"","uuid":""})"},
        {R"({"access_token":"abc","token_type":"bearer"})", R"({"access_token":"","token_type":"bearer"})"},
        {R"({"data":{"Token":"abc","id":1}})", R"({"data":{"Token":"","id":1}})"},
        {R"({"error":"invalid_grant"})", R"({"error":"invalid_grant"})"},
        {"<html>token abc</html>", "(conteúdo omitido: contém credenciais)"},
        {"Conexão recusada por http://127.0.0.1:1", "Conexão recusada por http://127.0.0.1:1"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(semSegredos(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.guardado)) << caso.texto;
}

// Numbers go out and come in with "." whatever the workstation uses.
TEST(ValoresJson, DecimalsAndDatesAsThePlatformReadsThem) {
    EXPECT_EQ(decimalCampo(QVariant(1234.5)), "1234.5");
    // Database decimals may arrive as text with trailing zeros; they leave in the shortest form,
    // as 10.0 does.
    EXPECT_EQ(decimalCampo(QVariant(QStringLiteral("12.5000"))), "12.5");
    EXPECT_EQ(decimalCampo(QVariant(10.0)), "10");
    EXPECT_EQ(decimalCampo(QVariant()), "");
    // The clock time is written unchanged before the "Z": 14:00:05 stays 14:00:05, with no shift
    // from the workstation's time zone.
    EXPECT_EQ(dataIso(QVariant(QDateTime(QDate(2026, 12, 16), QTime(14, 0, 5)))), "2026-12-16T14:00:05.000Z");
    EXPECT_EQ(dataIso(QVariant()), "");
    EXPECT_DOUBLE_EQ(numeroJson(JsonOrdenado("12500")), 12500);
    EXPECT_DOUBLE_EQ(numeroJson(JsonOrdenado(12500.5)), 12500.5);
    // A comma is refused rather than guessed at, since "12.500,5" read up to the comma would
    // become 12.5 instead of 12500.5.
    EXPECT_THROW(numeroJson(JsonOrdenado("12.500,5")), Error);
    // Null is an error and not zero, so a missing amount cannot pass as a real one.
    EXPECT_THROW(numeroJson(JsonOrdenado(nullptr)), Error);
    // A number no reply can mean.
    for (const char* texto : {"nan", "NaN", "inf", "-inf", "1e999"})
        EXPECT_EQ(errorText([&] { numeroJson(JsonOrdenado(texto)); }),
                  QStringLiteral("Valor numérico inválido na resposta: %1").arg(QString::fromLatin1(texto)))
            << texto;
}
