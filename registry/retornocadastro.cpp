#include "retornocadastro.h"

#include "htmldecode.h"
#include "tagsxml.h"
#include "utilitariostexto.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

QString texto(const QString& tag, const QString& xml) {
    return decodificaHtml(GetValueTag(tag, xml));
}

// The relay's own failures come as text naming the exception, in the relay's own case.
bool erroDoRelay(const QString& resposta) {
    return FindString(QStringLiteral("EXCEPTION"), resposta) ||
           FindString(QStringLiteral("EspdManNFeException"), resposta);
}

// The reason of a relay failure: its text without the exception's name and the "|" and ";" around it.
QString motivoDaExcecao(QString resposta) {
    for (const QString& marca : {QStringLiteral("EspdManNFeException"), QStringLiteral("EXCEPTION")})
        resposta.remove(marca, Qt::CaseInsensitive);
    resposta.remove(u'|');
    resposta.remove(u';');
    return resposta;
}

} // namespace

bool respostaDoCadastro(const QString& resposta) {
    static const QRegularExpression codigo(QStringLiteral("^[0-9]{3}$"));
    const QString situacao = GetValueTag(QStringLiteral("cStat"), resposta);
    if (erroDoRelay(resposta) || !codigo.match(situacao).hasMatch())
        return false;
    if (situacao != QStringLiteral("111") && situacao != QStringLiteral("112"))
        return true;
    const QStringList cadastros = elementos(QStringLiteral("infCad"), resposta);
    if (situacao == QStringLiteral("111") && cadastros.isEmpty())
        return false;
    return std::all_of(cadastros.cbegin(), cadastros.cend(), [](const QString& infCad) {
        return !GetValueTag(QStringLiteral("cSit"), infCad).isEmpty();
    });
}

void leRetorno(const QString& resposta, TXMLCadastro& registro, const BuscaCidade& buscaCidade) {
    registro.XML = resposta;
    if (erroDoRelay(resposta)) {
        registro.SituacaoCadastro.clear();
        registro.SituacaoRetorno.clear();
        registro.MotivoRetorno = motivoDaExcecao(resposta);
        return;
    }
    registro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), resposta);
    registro.MotivoRetorno = GetValueTag(QStringLiteral("xMotivo"), resposta);
    leCadastro(elementos(QStringLiteral("infCad"), resposta).value(0), registro, buscaCidade);
}

void leCadastro(const QString& infCad, TXMLCadastro& registro, const BuscaCidade& buscaCidade) {
    registro.SituacaoCadastro = GetValueTag(QStringLiteral("cSit"), infCad);
    registro.Nome = texto(QStringLiteral("xNome"), infCad);
    registro.Fantasia = texto(QStringLiteral("xFant"), infCad);
    registro.CNPJ = GetValueTag(QStringLiteral("CNPJ"), infCad);
    registro.IE = GetValueTag(QStringLiteral("IE"), infCad);
    registro.UF = GetValueTag(QStringLiteral("UF"), infCad);
    registro.RegimeApuracao = GetValueTag(QStringLiteral("xRegApur"), infCad);
    registro.CNAE = GetValueTag(QStringLiteral("CNAE"), infCad);

    const QString ender = GetValueTag(QStringLiteral("ender"), infCad);
    const QString complemento = texto(QStringLiteral("xCpl"), ender);
    registro.Endereco = texto(QStringLiteral("xLgr"), ender);
    if (!complemento.isEmpty())
        registro.Endereco += QStringLiteral(", ") + complemento;
    registro.Numero = GetValueTag(QStringLiteral("nro"), ender);
    registro.Bairro = texto(QStringLiteral("xBairro"), ender);
    registro.Cidade = texto(QStringLiteral("xMun"), ender);
    if ((registro.Cidade.isEmpty() || registro.Cidade == QStringLiteral("-")) &&
        FindString(QStringLiteral("<cMun>"), ender))
        registro.Cidade = buscaCidade(GetValueTag(QStringLiteral("cMun"), ender), registro.UF);
    registro.CEP = somenteNumeros(GetValueTag(QStringLiteral("CEP"), ender));
}

QString cepComHifen(const QString& cep) {
    if (cep.isEmpty())
        return cep;
    return QString(cep).insert(std::min<qsizetype>(5, cep.size()), u'-');
}

void copiaCadastro(const TXMLCadastro& lido, TXMLCadastro& destino) {
    destino.SituacaoCadastro = lido.SituacaoCadastro;
    destino.Nome = lido.Nome;
    destino.Fantasia = lido.Fantasia;
    destino.CNPJ = lido.CNPJ;
    destino.IE = lido.IE;
    destino.Endereco = lido.Endereco;
    destino.Numero = lido.Numero;
    destino.Bairro = lido.Bairro;
    destino.Cidade = lido.Cidade;
    destino.CEP = cepComHifen(lido.CEP);
    destino.UF = lido.UF;
    destino.RegimeApuracao = lido.RegimeApuracao;
    destino.CNAE = lido.CNAE;
}

int resultadoCadastro(const TXMLCadastro& cadastro) {
    return cadastro.SituacaoCadastro == QStringLiteral("1") ? 0 : 1;
}

int percorreCadastros(const QString& resposta, const QString& ieCliente, TXMLCadastro& registro,
                      const BuscaCidade& buscaCidade) {
    int resultado = 0;
    for (const QString& infCad : elementos(QStringLiteral("infCad"), resposta)) {
        leCadastro(infCad, registro, buscaCidade);
        resultado = resultadoCadastro(registro);
        if (resultado == 0 || registro.IE == ieCliente)
            break;
    }
    return resultado;
}
