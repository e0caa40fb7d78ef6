#include "desfechoconsulta.h"
#include "htmldecode.h"
#include "registryanswer.h"
#include "retornocadastro.h"
#include "tagsxml.h"

#include <gtest/gtest.h>

namespace {

// A city lookup that knows one code and remembers what it was asked.
struct CidadeFalsa {
    QStringList pedidos;
    BuscaCidade busca() {
        return [this](const QString& codigo, const QString& uf) {
            pedidos << codigo + u'/' + uf;
            return codigo == QStringLiteral("3550308") && uf == QStringLiteral("SP")
                       ? QStringLiteral("SAO PAULO")
                       : QString();
        };
    }
};

RegistryRegistration cadastro(const QString& ie, const QString& cSit, const QString& nome) {
    RegistryRegistration r = enabledRegistration(QStringLiteral("12345678000190"), QStringLiteral("SP"));
    r.ie = ie;
    r.cSit = cSit;
    r.xNome = nome;
    return r;
}

TEST(RegistryXml, TagsAreReadBetweenTheFirstOpeningAndTheFirstClosing) {
    const QString xml =
        QStringLiteral("<a><cStat>111</cStat><x></x><cStat>112</cStat><b>1</b><infCad>um</infCad>"
                       "<infCad>dois</infCad><infCad>sem fim");
    EXPECT_EQ(GetValueTag(QStringLiteral("cStat"), xml), QStringLiteral("111"));
    EXPECT_EQ(GetValueTag(QStringLiteral("x"), xml), QString());
    EXPECT_EQ(GetValueTag(QStringLiteral("ausente"), xml), QString());
    EXPECT_EQ(GetValueTag(QStringLiteral("a"), xml), QString());
    EXPECT_EQ(elementos(QStringLiteral("infCad"), xml),
              (QStringList{QStringLiteral("um"), QStringLiteral("dois")}));
    EXPECT_TRUE(FindString(QStringLiteral("<b>"), xml));
    EXPECT_FALSE(FindString(QStringLiteral("<B>"), xml));
}

TEST(RegistryXml, HtmlReferencesAreDecoded) {
    const struct {
        const char* encoded;
        const char* decoded;
    } cases[] = {
        {"Com&#233;rcio &amp; Cia", "Comércio & Cia"},
        {"&#xE7;&#XC7;&ccedil;&Atilde;&nbsp;&ordm;&yuml;", "çÇçÃ\u00a0ºÿ"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
        {"A & B; &desconhecida; &#; &#xZZ; &", "A & B; &desconhecida; &#; &#xZZ; &"},
        {"&amp;amp;", "&amp;"},
        {"&#128512;", "😀"},
        {"&#x000000000000E7;&#x0000000000000E7;", "ç&#x0000000000000E7;"},
        {"&nome-longo-demais-para-ser-entidade;", "&nome-longo-demais-para-ser-entidade;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodificaHtml(QString::fromUtf8(c.encoded)), QString::fromUtf8(c.decoded)) << c.encoded;
}

// A long free text of bare "&" (one ";" at its very end) is read to the end, every "&" kept.
TEST(RegistryXml, ALongTextOfBareAmpersandsKeepsThemAll) {
    const QString campo = QString(400 * 1024, u'&') + QStringLiteral("amp;");
    EXPECT_EQ(decodificaHtml(campo), QString(400 * 1024, u'&'));
    const QString semPontoEVirgula = QStringLiteral("A&B ").repeated(100 * 1024);
    EXPECT_EQ(decodificaHtml(semPontoEVirgula), semPontoEVirgula);
}

// Only a reply that is the registry's answer decides anything; anything else is no answer.
TEST(RegistryReply, OnlyAReadableAnswerOfTheRegistryCounts) {
    const QString um = QStringLiteral("<infCad><cSit>1</cSit></infCad>");
    const QString semSituacao = QStringLiteral("<infCad><cSit></cSit></infCad>");
    const struct {
        QString resposta;
        bool doCadastro;
    } cases[] = {
        {QStringLiteral("<cStat>111</cStat>") + um, true},
        {QStringLiteral("<cStat>112</cStat>") + um + QStringLiteral("<infCad><cSit>0</cSit></infCad>"), true},
        {QStringLiteral("<cStat>112</cStat>"), true},
        {QStringLiteral("<cStat>259</cStat>"), true},
        {QStringLiteral("<cStat>109</cStat>"), true},
        {QStringLiteral("<cStat>111</cStat>"), false},
        {QStringLiteral("<cStat>111</cStat>") + semSituacao, false},
        {QStringLiteral("<cStat>111</cStat><infCad><IE>1</IE></infCad>"), false},
        {QStringLiteral("<cStat>112</cStat>") + um + semSituacao, false},
        {QStringLiteral("<cStat>11</cStat>") + um, false},
        {QStringLiteral("<cStat> 111</cStat>") + um, false},
        {QStringLiteral("<cStat></cStat>"), false},
        {QStringLiteral("<cStat>111") + um, false},
        {QStringLiteral("<cStat>111</cStat>EXCEPTION") + um, false},
        {QStringLiteral("EspdManNFeException|Erro;x"), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(respostaDoCadastro(c.resposta), c.doCadastro) << qPrintable(c.resposta);
}

TEST(RegistryReply, RelayExceptionsBecomeTheReasonWithoutStatus) {
    const struct {
        const char* resposta;
        const char* motivo;
    } cases[] = {
        {"EspdManNFeException|Erro;x", "Errox"},
        {"EXCEPTION|Certificado vencido;", "Certificado vencido"},
        // Both names go in any case, once one of them shows in its own case.
        {"<cStat>111</cStat>EXCEPTION|exception; espdmannfeexception", "<cStat>111</cStat> "},
    };
    CidadeFalsa cidade;
    for (const auto& c : cases) {
        TXMLCadastro registro;
        registro.SituacaoCadastro = QStringLiteral("1");
        leRetorno(QString::fromUtf8(c.resposta), registro, cidade.busca());
        EXPECT_EQ(registro.MotivoRetorno, QString::fromUtf8(c.motivo)) << c.resposta;
        EXPECT_TRUE(registro.SituacaoRetorno.isEmpty());
        EXPECT_TRUE(registro.SituacaoCadastro.isEmpty());
        EXPECT_EQ(registro.XML, QString::fromUtf8(c.resposta));
    }
}

TEST(RegistryReply, ALowerCaseExceptionIsNotARelayError) {
    TXMLCadastro registro;
    CidadeFalsa cidade;
    leRetorno(QStringLiteral("<cStat>999</cStat><xMotivo>exception no servidor</xMotivo>"), registro,
              cidade.busca());
    EXPECT_EQ(registro.SituacaoRetorno, QStringLiteral("999"));
    EXPECT_EQ(registro.MotivoRetorno, QStringLiteral("exception no servidor"));
}

TEST(RegistryReply, OneRegistrationIsReadDecodedWithItsAddress) {
    RegistryRegistration r =
        cadastro(QStringLiteral("110042490114"), QStringLiteral("1"), QStringLiteral("Pão & Cia <Matriz>"));
    r.xFant = QStringLiteral("Padaria São João");
    r.xLgr = QStringLiteral("Av. Brasil");
    r.xCpl = QStringLiteral("Sala 2");
    r.xBairro = QStringLiteral("Jardim América");
    r.cep = QStringLiteral("13.015-904");
    const QString xml =
        registryAnswer(QStringLiteral("111"), QStringLiteral("Consulta cadastro com uma ocorrência"),
                       QStringLiteral("SP"), r.cnpj, {r});
    TXMLCadastro registro;
    CidadeFalsa cidade;
    leRetorno(xml, registro, cidade.busca());
    EXPECT_EQ(registro.SituacaoRetorno, QStringLiteral("111"));
    EXPECT_EQ(registro.MotivoRetorno, QStringLiteral("Consulta cadastro com uma ocorrência"));
    EXPECT_EQ(registro.SituacaoCadastro, QStringLiteral("1"));
    EXPECT_EQ(registro.Nome, QStringLiteral("Pão & Cia <Matriz>"));
    EXPECT_EQ(registro.Fantasia, QStringLiteral("Padaria São João"));
    EXPECT_EQ(registro.IE, QStringLiteral("110042490114"));
    EXPECT_EQ(registro.CNPJ, QStringLiteral("12345678000190"));
    EXPECT_EQ(registro.Endereco, QStringLiteral("Av. Brasil, Sala 2"));
    EXPECT_EQ(registro.Numero, QStringLiteral("100"));
    EXPECT_EQ(registro.Bairro, QStringLiteral("Jardim América"));
    EXPECT_EQ(registro.Cidade, QStringLiteral("São Paulo"));
    EXPECT_EQ(registro.CEP, QStringLiteral("13015904"));
    EXPECT_EQ(registro.UF, QStringLiteral("SP"));
    EXPECT_EQ(registro.RegimeApuracao, QStringLiteral("NORMAL - REGIME PERIODICO DE APURACAO"));
    EXPECT_EQ(registro.CNAE, QStringLiteral("4639701"));
    EXPECT_TRUE(cidade.pedidos.isEmpty());
}

TEST(RegistryReply, TheCityComesFromItsCodeWhenTheNameIsMissing) {
    const struct {
        const char* xMun;
        const char* cMun;
        const char* uf;
        const char* cidade;
        bool consultada;
    } cases[] = {
        {"-", "3550308", "SP", "SAO PAULO", true},
        {"", "3550308", "SP", "SAO PAULO", true},
        {"-", "3550308", "RJ", "", true},
        {"-", "9999999", "SP", "", true},
        {"Campinas", "3509502", "SP", "Campinas", false},
    };
    for (const auto& c : cases) {
        RegistryRegistration r = cadastro(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("X"));
        r.xMun = QString::fromUtf8(c.xMun);
        r.cMun = QString::fromUtf8(c.cMun);
        r.uf = QString::fromUtf8(c.uf);
        TXMLCadastro registro;
        CidadeFalsa cidade;
        leRetorno(registryAnswer(QStringLiteral("111"), {}, r.uf, r.cnpj, {r}), registro, cidade.busca());
        EXPECT_EQ(registro.Cidade, QString::fromUtf8(c.cidade)) << c.xMun << c.uf;
        EXPECT_EQ(cidade.pedidos.size(), c.consultada ? 1 : 0) << c.xMun << c.uf;
    }
}

TEST(RegistryReply, CepGetsItsDash) {
    EXPECT_EQ(cepComHifen(QStringLiteral("12345678")), QStringLiteral("12345-678"));
    EXPECT_EQ(cepComHifen(QString()), QString());
    EXPECT_EQ(cepComHifen(QStringLiteral("1234")), QStringLiteral("1234-"));
}

// Several registrations (cStat 112): the walk stops at the first enabled one or at the one with the
// customer's registration number.
TEST(RegistryReply, SeveralRegistrationsStopAtTheEnabledOrTheCustomersOne) {
    const struct {
        const char* nome;
        QList<RegistryRegistration> cadastros;
        int resultado;
        const char* escolhido;
    } cases[] = {
        {"second has the customer's IE and is not enabled",
         {cadastro(QStringLiteral("111"), QStringLiteral("0"), QStringLiteral("Primeira")),
          cadastro(QStringLiteral("123456789110"), QStringLiteral("0"), QStringLiteral("Segunda")),
          cadastro(QStringLiteral("333"), QStringLiteral("1"), QStringLiteral("Terceira"))},
         1,
         "Segunda"},
        {"first is enabled",
         {cadastro(QStringLiteral("111"), QStringLiteral("1"), QStringLiteral("Primeira")),
          cadastro(QStringLiteral("123456789110"), QStringLiteral("0"), QStringLiteral("Segunda"))},
         0,
         "Primeira"},
        {"none enabled, none the customer's",
         {cadastro(QStringLiteral("111"), QStringLiteral("0"), QStringLiteral("Primeira")),
          cadastro(QStringLiteral("222"), QStringLiteral("2"), QStringLiteral("Segunda"))},
         1,
         "Segunda"},
        {"no registration", {}, 0, ""},
    };
    for (const auto& c : cases) {
        TXMLCadastro registro;
        CidadeFalsa cidade;
        const QString xml =
            registryAnswer(QStringLiteral("112"), QStringLiteral("Várias ocorrências"), QStringLiteral("SP"),
                           QStringLiteral("12345678000190"), c.cadastros);
        EXPECT_EQ(percorreCadastros(xml, QStringLiteral("123456789110"), registro, cidade.busca()),
                  c.resultado)
            << c.nome;
        EXPECT_EQ(registro.Nome, QString::fromUtf8(c.escolhido)) << c.nome;
    }
}

TEST(RegistryReply, ARegistrationWithoutAddressLeavesNoneOfTheOthers) {
    RegistryRegistration semEndereco =
        cadastro(QStringLiteral("123456789110"), QStringLiteral("0"), QStringLiteral("Segunda"));
    semEndereco.hasAddress = false;
    const QString xml = registryAnswer(
        QStringLiteral("112"), {}, QStringLiteral("SP"), QStringLiteral("12345678000190"),
        {cadastro(QStringLiteral("111"), QStringLiteral("0"), QStringLiteral("Primeira")), semEndereco});
    TXMLCadastro registro;
    CidadeFalsa cidade;
    EXPECT_EQ(percorreCadastros(xml, QStringLiteral("123456789110"), registro, cidade.busca()), 1);
    EXPECT_EQ(registro.Nome, QStringLiteral("Segunda"));
    EXPECT_EQ(registro.Endereco, QString());
    EXPECT_EQ(registro.Cidade, QString());
    EXPECT_EQ(registro.CEP, QString());
}

TEST(CheckOutcome, EachResultHasItsSituationHistoryAndColour) {
    const QString automatica = QStringLiteral("Consulta Automática Sefaz");
    const struct {
        int resultado;
        const char* sintegra;
        QString historico;
        const char* situacao;
        const char* cor;
        const char* bloqueado;
        bool naoConsultado;
    } cases[] = {
        {0, "H", automatica, "HABILITADO", "Green", "NÃO", false},
        {1, "B", automatica, "BLOQUEADO", "Red", "SIM", false},
        {-1, "H", automatica, "ISENTO", "Green", "NÃO", false},
        {semResposta, "N",
         QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas "
                        "com conexão na Internet."),
         "NAO CONSULTADO", "clBlack", "NÃO", true},
        {2, "N",
         QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas "
                        "com conexão na "
                        "Internet."),
         "NAO CONSULTADO", "clBlack", "NÃO", true},
    };
    for (const auto& c : cases) {
        const DesfechoConsulta d = desfechoConsulta(c.resultado);
        EXPECT_EQ(d.situacaoSintegra, QString::fromUtf8(c.sintegra)) << c.resultado;
        EXPECT_EQ(d.historico, c.historico) << c.resultado;
        EXPECT_EQ(d.situacao, QString::fromUtf8(c.situacao)) << c.resultado;
        EXPECT_EQ(d.cor, QString::fromUtf8(c.cor)) << c.resultado;
        EXPECT_EQ(d.textoBloqueado(), QString::fromUtf8(c.bloqueado)) << c.resultado;
        EXPECT_EQ(d.bloqueia, c.resultado == 1) << c.resultado;
        EXPECT_EQ(d.naoConsultado, c.naoConsultado) << c.resultado;
    }
}

TEST(CheckOutcome, RowTextColours) {
    EXPECT_EQ(corDoTexto(QStringLiteral("Green")), QColor(0, 128, 0));
    EXPECT_EQ(corDoTexto(QStringLiteral("Red")), QColor(Qt::red));
    EXPECT_EQ(corDoTexto(QStringLiteral("clBlack")), QColor(Qt::black));
    EXPECT_EQ(corDoTexto(QStringLiteral("Azul")), QColor(Qt::black));
    EXPECT_FALSE(corDoTexto(QString()).has_value());
}

TEST(CheckOutcome, CustomerColumnIsTheCodeInEightPositionsAndTheRepresentative) {
    EXPECT_EQ(textoCliente(10, QStringLiteral("Ana")), QStringLiteral("      10-Ana"));
    EXPECT_EQ(textoCliente(123456789, QStringLiteral("Ana")), QStringLiteral("123456789-Ana"));
    EXPECT_EQ(textoCliente(7, QString()), QStringLiteral("       7-"));
}

} // namespace
