#include "despesapedagio.h"

#include "database.h"
#include "importacaorotas.h"
#include "savepoint.h"
#include "sessionservices.h"
#include "sqlquery.h"

namespace {

// The first column of the first row, or null.
QVariant primeiroValor(TDatabase& database, const QString& sql, const QVariantMap& parametros) {
    SqlQuery consulta(database);
    consulta.prepare(sql);
    consulta.bindUsed(parametros);
    consulta.exec();
    return consulta.next() ? consulta.value(0) : QVariant();
}

// Q_VerificaLancamento: the trip expense header of the manifest, or null.
QVariant lancamentoDoRomaneio(TDatabase& database, qint64 romaneio) {
    return primeiroValor(database,
                         QStringLiteral("SELECT SEQUENCIAL_CONTROLE FROM ZORVA_FRO.LANCAMENTO_DESPESA "
                                        "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO ORDER BY SEQUENCIAL_CONTROLE"),
                         {{QStringLiteral("ROMANEIO"), romaneio}});
}

} // namespace

void lancaDespesaPedagio(ImportacaoRotas& importacao, qint64 idTipoDespesaPedagio,
                         const DespesaPedagio& despesa) {
    TDatabase& database = importacao.database();
    const auto registra = [&](const QString& texto) {
        importacao.registraInconsistencia(despesa.romaneio, 0, despesa.placa, texto);
        importacao.contaFalha();
    };

    const QVariant categoria = primeiroValor(
        database,
        QStringLiteral(
            "SELECT ID_CATEGORIA_VIAGEM FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"),
        {{QStringLiteral("EMPRESA"), despesa.codigoEmpresa}});
    if (categoria.isNull())
        registra(QStringLiteral("Não foi configurado a Categoria de Viagem no Parametros de Vendas."));

    SqlQuery tipo(database);
    tipo.prepare(QStringLiteral("SELECT ID_GRUPO_DESPESA, NECESSITA_APROVACAO FROM ZORVA_FRO.TIPO_DESPESA "
                                "WHERE SEQUENCIAL_TIPO_DESPESA = :TIPO"));
    tipo.bind(QStringLiteral("TIPO"), idTipoDespesaPedagio);
    tipo.exec();
    QVariant grupoDespesa;
    QVariant necessitaAprovacao;
    if (tipo.next()) {
        grupoDespesa = tipo.value(0);
        necessitaAprovacao = tipo.value(1);
    }

    const QVariantMap viagem{
        {QStringLiteral("ROMANEIO"), despesa.romaneio},
        {QStringLiteral("VEICULO"), despesa.veiculo},
        {QStringLiteral("KM_INICIAL"), despesa.kmInicial},
        {QStringLiteral("KM_FINAL"), despesa.kmFinal},
        {QStringLiteral("DATA_VIAGEM"), despesa.dataViagem},
        {QStringLiteral("DATA_FINAL_VIAGEM"), despesa.dataFinalViagem},
        {QStringLiteral("ENTREGAS"), despesa.quantidadeEntregas},
        {QStringLiteral("CATEGORIA"), categoria},
    };
    QVariant lancamento = lancamentoDoRomaneio(database, despesa.romaneio);
    if (!lancamento.isNull()) {
        SqlQuery atualizacao(database);
        atualizacao.prepare(QStringLiteral(
            "UPDATE ZORVA_FRO.LANCAMENTO_DESPESA SET CODIGO_EQUIPAMENTO = :VEICULO, KM_INICIAL = "
            ":KM_INICIAL, "
            "KM_FINAL = :KM_FINAL, DATA_FINAL_VIAGEM = :DATA_FINAL_VIAGEM, QUANTIDADE_ENTREGA = :ENTREGAS "
            "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"));
        atualizacao.bindUsed(viagem);
        atualizacao.exec();
    } else {
        const std::optional<QString> erro = emSavepoint(database, [&] {
            SqlQuery insercao(database);
            insercao.prepare(QStringLiteral(
                "INSERT INTO ZORVA_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, "
                "CODIGO_PROPRIETARIO, DATA_VIAGEM, DATA_FINAL_VIAGEM, QUANTIDADE_ENTREGA, KM_INICIAL, "
                "KM_FINAL, "
                "SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM) VALUES (:CONTROLE, :VEICULO, :PROPRIETARIO, "
                ":DATA_VIAGEM, :DATA_FINAL_VIAGEM, :ENTREGAS, :KM_INICIAL, :KM_FINAL, :ROMANEIO, "
                ":CATEGORIA)"));
            insercao.bindUsed(viagem);
            insercao.bind(QStringLiteral("CONTROLE"),
                          ProximoSequencial(QStringLiteral("ZORVA_FRO.SQ_LANCAMENTO_DESPESA")));
            insercao.bind(QStringLiteral("PROPRIETARIO"),
                          PesquisaValor(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
                                        QStringLiteral("CODIGO_PROPRIETARIO"),
                                        QStringLiteral("CODIGO_EQUIPAMENTO"), QString(), despesa.veiculo));
            insercao.exec();
        });
        if (erro)
            registra(*erro);
        lancamento = lancamentoDoRomaneio(database, despesa.romaneio);
    }

    const QVariant fornecedor =
        primeiroValor(database,
                      QStringLiteral("SELECT F.CODIGO_FORNECEDOR FROM ZORVA_MAT.FORNECEDOR F "
                                     "JOIN ZORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
                                     "JOIN ZORVA_FIS.EMPRESA EM ON EM.CGC = EN.CPF_CNPJ "
                                     "WHERE EM.CODIGO_EMPRESA = :EMPRESA ORDER BY F.CODIGO_FORNECEDOR"),
                      {{QStringLiteral("EMPRESA"), despesa.codigoEmpresa}});
    if (fornecedor.isNull())
        registra(QStringLiteral("Não Existe nenhuma Fornecedor vinculados a Empresa."));

    const QVariantMap item{
        {QStringLiteral("CONTROLE"), lancamento},
        {QStringLiteral("TIPO"), idTipoDespesaPedagio},
        {QStringLiteral("DATA_OCORRENCIA"), QDateTime(despesa.dataViagem.date(), QTime(0, 0))},
        {QStringLiteral("VALOR"), despesa.valorPedagio},
        {QStringLiteral("GRUPO"), grupoDespesa},
        {QStringLiteral("FORNECEDOR"), fornecedor},
        {QStringLiteral("APROVACAO"),
         necessitaAprovacao.toInt() == 1 ? QStringLiteral("P") : QStringLiteral("A")},
    };
    const SqlDialect& dialeto = database.dialect();
    const std::optional<QString> erro = emSavepoint(database, [&] {
        SqlQuery atualizacao(database);
        atualizacao.prepare(
            QStringLiteral("UPDATE ZORVA_FRO.ITEM_LANCAMENTO_DESPESA SET DATA_OCORRENCIA = :DATA_OCORRENCIA, "
                           "VALOR_DESPESA = :VALOR, "
                           "ID_GRUPO_DESPESA = :GRUPO, ORIGEM = 'A', CODIGO_FORNECEDOR = :FORNECEDOR, "
                           "SITUACAO_APROVACAO = :APROVACAO, DATA_CRIACAO = %1, USUARIO_CRIACAO = %2 "
                           "WHERE SEQUENCIAL_CONTROLE = :CONTROLE AND SEQUENCIAL_TIPO_DESPESA = :TIPO")
                .arg(dialeto.sysdate(), dialeto.user()));
        atualizacao.bindUsed(item);
        atualizacao.exec();
        if (atualizacao.numRowsAffected() > 0)
            return;
        SqlQuery insercao(database);
        insercao.prepare(QStringLiteral("INSERT INTO ZORVA_FRO.ITEM_LANCAMENTO_DESPESA "
                                        "(SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
                                        "SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA, VALOR_DESPESA, "
                                        "ID_GRUPO_DESPESA, ORIGEM, CODIGO_FORNECEDOR, "
                                        "SITUACAO_APROVACAO, DATA_CRIACAO, USUARIO_CRIACAO) VALUES (:ITEM, "
                                        ":CONTROLE, :TIPO, :DATA_OCORRENCIA, "
                                        ":VALOR, :GRUPO, 'A', :FORNECEDOR, :APROVACAO, %1, %2)")
                             .arg(dialeto.sysdate(), dialeto.user()));
        insercao.bindUsed(item);
        insercao.bind(QStringLiteral("ITEM"),
                      ProximoSequencial(QStringLiteral("ZORVA_FRO.SQ_ITEM_LANCAMENTO_DESPESA")));
        insercao.exec();
    });
    if (erro)
        registra(*erro);
}
