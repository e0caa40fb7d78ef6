/*
 * Turns the routes of one import into database rows: a return record, a manifest per route, a
 * return-order row and an updated order per accepted stop, and a record per refused one. The
 * company and the return record come first, then the route's manifest, then a check and a link for
 * each order, because each step reads the ids and codes the earlier ones left in the object. What
 * a check reads is kept until the link, which uses it to detect a change made in between. SQL goes
 * mostly through a cache of prepared statements, and scratch-table keys pass ids on to later
 * statements.
 */
#include "importacaorotas.h"

#include "database.h"
#include "errors.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "sqlquery.h"

namespace {

// The PathFind and Roadnet dialogs hold this much of a message.
constexpr int larguraMensagemLista = 250;

// The manifest columns every router writes alike.
constexpr std::pair<const char*, const char*> colunasFixasRomaneio[] = {
    {"EXPORTACAO", "0"},
    {"LIBERADO", "1"},
    {"VALOR_FRETE", "0"},
    {"POSSUI_ROMANEIO_TRANSBORDO", "0"},
    {"KM_INICIAL", "0"},
    {"VALE", "0"},
    {"SOBRA", "0"},
    {"EM_EXPEDICAO", "0"},
    {"IMPRESSO_FATURAMENTO", "0"},
    {"IMPRESSO_ESTOQUE", "0"},
    {"NAO_POSSUI_BO", "0"},
    {"NAO_POSSUI_CHEQUE", "0"},
    {"PAGAR_DESCARGA", "0"},
    {"PAGAR_ENTREGA", "0"},
    {"DESPESA_ADICIONAL_FRETE", "0"},
    {"EXPEDICAO_PALM", "0"},
    {"LOCAL_EXPEDICAO", "'L'"},
};

// Decides in three places at once: whether a route starts a new order list, whether linked orders
// join it, and whether a manifest without vehicle refuses its orders. Adding a router here changes
// all three.
bool usaListaDaRota(Roteirizador roteirizador) {
    return roteirizador == Roteirizador::PathFind || roteirizador == Roteirizador::Roadnet;
}

} // namespace

// The database and the inconsistency list are held by reference, so both must outlive the import.
ImportacaoRotas::ImportacaoRotas(TDatabase& database, Roteirizador roteirizador,
                                 RowCacheModel& inconsistencias, DestinoInconsistencias destino)
    : m_database(database), m_roteirizador(roteirizador), m_inconsistencias(inconsistencias),
      m_destino(destino), m_clausulaIn(std::make_unique<ClausulaIn>()) {}

// Defined here and not in the header, where ClausulaIn is only declared: the unique_ptr needs the
// complete type to delete it.
ImportacaoRotas::~ImportacaoRotas() = default;

// Filters by the ids that registraInconsistencia puts under the scratch key, not by company or
// date, so rows of other imports stay out as long as the key is emptied before the import starts.
QString ImportacaoRotas::sqlInconsistencias(DestinoInconsistencias destino) {
    // The cut equals the one registraInconsistencia makes for the in-memory list, so a message has
    // the same length whether it was appended or read by this statement.
    const QString descricao =
        destino == DestinoInconsistencias::Lista
            ? QStringLiteral("SUBSTR(DESCRICAO_INCONSISTENCIA, 1, %1) DESCRICAO_INCONSISTENCIA")
                  .arg(larguraMensagemLista)
            : QStringLiteral("DESCRICAO_INCONSISTENCIA");
    // Records that concern a route and not an order carry order 0, so they sort ahead of the
    // positive order numbers.
    return QStringLiteral(
               "SELECT ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, %1, CODIGO_EMPRESA, "
               "DATA_IMPORTACAO, PLACA FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS "
               "WHERE ID_INCONSISTENCIA IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = %2) "
               "ORDER BY SEQUENCIAL_PEDIDO")
        .arg(descricao)
        .arg(chaveNumerica(ChaveClausulaIn::InconsistenciasImportacao));
}

// The SQL text is the key, so the same text gives back the same query object: a caller must bind
// all its values again and be done with one result before asking for that text again. The query
// lives behind a pointer, so the returned reference stays valid when the hash grows.
SqlQuery& ImportacaoRotas::comando(const QString& sql) {
    std::shared_ptr<SqlQuery>& comando = m_comandos[sql];
    if (!comando) {
        comando = std::make_shared<SqlQuery>(m_database);
        comando->prepare(sql);
    }
    return *comando;
}

// Must run before any order is checked or manifest written: the company filters the order reads,
// and the frete and user go into the manifest row.
void ImportacaoRotas::defineEmpresa(int codigoEmpresa, const QVariant& fretePadrao) {
    m_codigoEmpresa = codigoEmpresa;
    m_fretePadrao = fretePadrao.toString();
    // A null or empty frete becomes 0 for every router except Visilog, whose value goes into the
    // manifest as it came.
    if (m_fretePadrao.isEmpty() && m_roteirizador != Roteirizador::Visilog)
        m_fretePadrao = QStringLiteral("0");
    m_usuario = UsuarioBanco();
}

qint64 ImportacaoRotas::gravaRetorno(int codigoEmpresa, const QString& nomeArquivo,
                                     const QVariant& fretePadrao) {
    // gravaRetorno needs no separate defineEmpresa call; an import that writes no return record
    // has to make that call itself.
    defineEmpresa(codigoEmpresa, fretePadrao);

    // The id is kept in the object because vinculaPedido and armazenaArquivo refer to the return
    // record through it.
    m_idRetorno = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_RETORNO_ROTEIRIZADOR"));
    SqlQuery& retorno =
        comando(QStringLiteral("INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, "
                               "CODIGO_EMPRESA, DATA_IMPORTACAO, "
                               "NOME_ARQUIVO, SITUACAO) VALUES (:ID, :EMPRESA, :DATA, :NOME, 'F')"));
    retorno.bind(QStringLiteral("ID"), m_idRetorno);
    retorno.bind(QStringLiteral("EMPRESA"), codigoEmpresa);
    retorno.bind(QStringLiteral("DATA"), DataHoraServidor());
    retorno.bind(QStringLiteral("NOME"), nomeArquivo);
    retorno.exec();
    return m_idRetorno;
}

// Only the two ids change. The company still has to come from defineEmpresa, and the vehicle stays
// what it was, which matters for the routers whose orders are refused when it is below 1.
void ImportacaoRotas::retomaRomaneio(qint64 idRetorno, qint64 romaneio) {
    m_idRetorno = idRetorno;
    m_romaneio = romaneio;
}

void ImportacaoRotas::iniciaRomaneio(const QString& placa, double kmFinal, double valorPedagio) {
    if (usaListaDaRota(m_roteirizador)) {
        // Emptying the list at each start leaves only the last route's orders. The flag stays set
        // for the rest of the import, so that gravaPedidosDaRota can tell a route without orders
        // from no route at all.
        m_pedidosDaRota.clear();
        m_listaDaRotaIniciada = true;
    }
    // The number is drawn before the vehicle is looked up, because an unknown plate is recorded as
    // an inconsistency of this very manifest, whose row does not exist yet.
    const qint64 romaneio = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"));
    gravaRomaneio(romaneio, codigoVeiculo(placa, romaneio, m_codigoEmpresa), placa, kmFinal, valorPedagio);
    // Has to follow gravaRomaneio, which sets m_romaneio; any earlier and the previous route's
    // manifest would be registered instead.
    if (m_roteirizador == Roteirizador::PathFind)
        m_clausulaIn->insere(ChaveClausulaIn::RomaneiosImportacao, m_romaneio);
}

// Builds the INSERT from a map of columns. The map is sorted by name, so manifests with the same
// set of columns produce the same text and share one prepared statement.
void ImportacaoRotas::gravaRomaneio(qint64 romaneio, qint64 veiculo, const QString& placa, double kmFinal,
                                    double valorPedagio, const QVariantMap& colunasExtras) {
    // Number and vehicle become the current ones before the row is written; the later checks,
    // links and excluiRomaneioAtual all work on them.
    m_romaneio = romaneio;
    m_veiculo = veiculo;
    // The columns each router's manifests differ in; the rest is the same for all.
    QVariantMap colunas{
        {QStringLiteral("SEQUENCIAL_ROMANEIO"), m_romaneio},
        {QStringLiteral("CODIGO_EMPRESA"), m_codigoEmpresa},
        {QStringLiteral("CODIGO_MODALIDADE_FRETE"), m_fretePadrao},
        {QStringLiteral("USUARIO_VISTO"), m_usuario},
    };
    // The extra columns replace base columns of the same name, but the router's columns below are
    // inserted later and replace an extra one.
    colunas.insert(colunasExtras);
    switch (m_roteirizador) {
    case Roteirizador::PathFind:
    case Roteirizador::Roadnet:
    case Roteirizador::Ravex:
        colunas.insert(QStringLiteral("TIPO_TRANSPORTE"), QStringLiteral("PR"));
        colunas.insert(QStringLiteral("EXPEDIDO"), m_roteirizador == Roteirizador::Roadnet ? 1 : 0);
        colunas.insert(QStringLiteral("FRETE"), QStringLiteral("E"));
        colunas.insert(QStringLiteral("KM_FINAL"), kmFinal);
        // A toll value passed for Roadnet or Ravex is not stored: their manifests get 0.
        colunas.insert(QStringLiteral("VALOR_PEDAGIO"),
                       m_roteirizador == Roteirizador::PathFind ? valorPedagio : 0.0);
        // An unknown vehicle is stored as null, not as code 0: code 37 writes 37, code 0 writes
        // null.
        colunas.insert(QStringLiteral("CODIGO_VEICULO"), m_veiculo > 0 ? QVariant(m_veiculo) : QVariant());
        break;
    // Ignores the final km and toll it is given, and stores the vehicle code as it is, with the
    // plate beside it.
    case Roteirizador::Visilog: {
        colunas.insert(QStringLiteral("TIPO_TRANSPORTE"), QStringLiteral("TE"));
        colunas.insert(QStringLiteral("EXPEDIDO"), 0);
        colunas.insert(QStringLiteral("KM_FINAL"), 0);
        colunas.insert(QStringLiteral("CODIGO_VEICULO"), m_veiculo);
        colunas.insert(QStringLiteral("PLACA_VEICULO"), placa);
        // The carrier whose registration number is the vehicle owner's.
        SqlQuery& transportadora = comando(
            QStringLiteral("SELECT T.SEQUENCIAL_TRANSPORTADORA FROM ZORVA_VEN.TRANSPORTADORA T "
                           "JOIN ZORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = T.ID_ENTIDADE "
                           "JOIN ZORVA_FRO.PROPRIETARIO PR ON PR.CNPJ_CPF = EN.CPF_CNPJ "
                           "JOIN ZORVA_FRO.EQUIPAMENTO E ON E.CODIGO_PROPRIETARIO = PR.CODIGO_PROPRIETARIO "
                           "WHERE E.CODIGO_EQUIPAMENTO = :VEICULO ORDER BY T.SEQUENCIAL_TRANSPORTADORA"));
        transportadora.bind(QStringLiteral("VEICULO"), m_veiculo);
        transportadora.exec();
        // Several carriers may match; the lowest sequence number wins. With no match the column is
        // left out of the map, and so out of the INSERT, which then is a second statement text in
        // the cache.
        if (transportadora.next())
            colunas.insert(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), transportadora.value(0));
        transportadora.finish();
        break;
    }
    // Stops before any SQL runs, since this router has no manifest columns defined.
    case Roteirizador::Generico:
        throw Error(
            QStringLiteral("Este roteirizador não devolve rotas por arquivo nem pelo serviço de rotas."));
    }

    const QString sysdate = m_database.dialect().sysdate();
    // Names and placeholders are built from the same sorted keys, so they pair by position:
    // CODIGO_EMPRESA gives :CODIGO_EMPRESA. Whatever is added to one list below must be added to
    // the other at the same place.
    QStringList nomes = colunas.keys();
    QStringList valores;
    for (const QString& nome : nomes)
        valores << u':' + nome;
    // These values are SQL text and are not bound, which is why the text value 'L' carries its own
    // quotes in the table.
    for (const auto& [nome, valor] : colunasFixasRomaneio) {
        nomes << QLatin1String(nome);
        valores << QLatin1String(valor);
    }
    nomes << QStringLiteral("DATA") << QStringLiteral("DATA_SAIDA");
    valores << sysdate << sysdate;

    SqlQuery& insercao =
        comando(QStringLiteral("INSERT INTO ZORVA_VEN.ROMANEIO (%1) VALUES (%2)")
                    .arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    insercao.bindUsed(colunas);
    insercao.exec();
}

namespace {

// What the checks of an order look at, and the manifest number its row holds, for the orders of the company.
const QString leituraSituacao =
    QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, R.SEQUENCIAL_ROMANEIO, P.SITUACAO, P.SEQUENCIAL_ROMANEIO "
                   "FROM ZORVA_VEN.PEDIDO P "
                   "LEFT JOIN ZORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
                   "WHERE P.CODIGO_EMPRESA = :EMPRESA AND P.SEQUENCIAL_PEDIDO ");

// Reads by position, so it depends on the column order of leituraSituacao. The joined manifest is
// null, read as 0, when the order's number points to no manifest. An order holding 812 whose
// manifest is gone gives romaneio 0 and romaneioGravado 812: it passes the manifest check, and its
// link then expects 812.
ImportacaoRotas::SituacaoPedido situacaoLida(const SqlQuery& leitura) {
    return {.daEmpresa = true,
            .romaneio = leitura.value(1).toLongLong(),
            .situacao = leitura.value(2).toString(),
            .romaneioGravado = leitura.value(3).toLongLong()};
}

} // namespace

// Takes the situation read ahead by antecipaPedidos when there is one and queries the order
// otherwise. An order that is not found keeps the default, daEmpresa false, which the first check
// refuses.
ImportacaoRotas::SituacaoPedido ImportacaoRotas::situacaoPedido(qint64 pedido) {
    SituacaoPedido situacao;
    if (const auto antecipada = m_antecipadas.constFind(pedido); antecipada != m_antecipadas.cend()) {
        situacao = *antecipada;
        // Removed once used, so that a second check of the order goes to the database and sees a
        // link made in the meantime.
        m_antecipadas.erase(antecipada);
    } else {
        SqlQuery& leitura = comando(leituraSituacao + QStringLiteral("= :PEDIDO"));
        leitura.bind(QStringLiteral("PEDIDO"), pedido);
        leitura.bind(QStringLiteral("EMPRESA"), m_codigoEmpresa);
        leitura.exec();
        if (leitura.next())
            situacao = situacaoLida(leitura);
        leitura.finish();
    }
    // Recorded on both paths, because vinculaPedido compares the order's row with this number when
    // it links.
    m_romaneiosLidos.insert(pedido, situacao.romaneioGravado);
    return situacao;
}

// Has to come after defineEmpresa, whose company filters the reads. Situations left over from the
// previous route are dropped first, since they may be out of date by now.
void ImportacaoRotas::antecipaPedidos(const QList<qint64>& pedidos) {
    m_antecipadas.clear();
    // A bounded number of values a statement, as the backends allow.
    constexpr qsizetype porLeitura = 500;
    // For 1203 orders the reads take 500, 500 and 203 values. The first two have the same text and
    // share one prepared statement; the third has its own.
    for (qsizetype inicio = 0; inicio < pedidos.size(); inicio += porLeitura) {
        const QList<qint64> parte = pedidos.mid(inicio, porLeitura);
        QStringList marcadores;
        for (qsizetype indice = 0; indice < parte.size(); ++indice)
            marcadores << QStringLiteral(":P%1").arg(indice);
        SqlQuery& leitura = comando(leituraSituacao + QStringLiteral("IN (%1)").arg(marcadores.join(u',')));
        leitura.bind(QStringLiteral("EMPRESA"), m_codigoEmpresa);
        for (qsizetype indice = 0; indice < parte.size(); ++indice) {
            // The "not found" entry is stored before the read, and the rows that come back
            // overwrite it. Without it, an order of another company would be queried again on its
            // own in situacaoPedido.
            leitura.bind(QStringLiteral("P%1").arg(indice), parte.at(indice));
            // Not found: not the company's.
            m_antecipadas.insert(parte.at(indice), SituacaoPedido{});
        }
        leitura.exec();
        while (leitura.next())
            m_antecipadas[leitura.value(0).toLongLong()] = situacaoLida(leitura);
        leitura.finish();
    }
}

bool ImportacaoRotas::pedidoAceito(const QString& placa, qint64 pedido) {
    const SituacaoPedido situacao = situacaoPedido(pedido);
    // The checks in their order: the first that fails decides, and its text is recorded for the order.
    for (const auto verifica : {pedidoNaoEhEmpresaCorrente, pedidoTemRomaneio, pedidoCancelado}) {
        if (const std::optional<QString> motivo = verifica(situacao)) {
            // Clears the order's older records in the table first, so that the new reason does not
            // pile up on those of earlier imports.
            limpaInconsistenciaPedido(m_romaneio, pedido);
            registraInconsistencia(m_romaneio, pedido, placa, *motivo);
            ++m_falhas;
            return false;
        }
    }
    // The route's "Veículo não cadastrado." stands for its orders.
    if (usaListaDaRota(m_roteirizador) && m_veiculo < 1) {
        // Counted but not recorded. A Visilog order does not get here: with an unknown vehicle it
        // is still accepted and linked.
        ++m_falhas;
        return false;
    }
    return true;
}

// Must be the first check. An order that does not exist also fails it, and the defaults of such an
// order would pass the other two.
std::optional<QString> ImportacaoRotas::pedidoNaoEhEmpresaCorrente(const SituacaoPedido& situacao) {
    if (situacao.daEmpresa)
        return std::nullopt;
    return QStringLiteral("O pedido não é da empresa selecionada.");
}

// Looks at the manifest that exists, not at the number in the order's row, so an order left with
// the number of a deleted manifest can be imported again.
std::optional<QString> ImportacaoRotas::pedidoTemRomaneio(const SituacaoPedido& situacao) {
    if (situacao.romaneio == 0)
        return std::nullopt;
    return QStringLiteral("O pedido já está vinculado ao romaneio %1.").arg(situacao.romaneio);
}

// Being the last check, it reports a cancelled order that is also on a manifest as being on the
// manifest.
std::optional<QString> ImportacaoRotas::pedidoCancelado(const SituacaoPedido& situacao) {
    if (!situacao.cancelado())
        return std::nullopt;
    return QStringLiteral("O pedido está cancelado ou reprovado.");
}

// Writes the return-order row, then updates the order only if its manifest number is still the one
// read. The manifest and the return record must already be written, as both ids come from the
// object.
void ImportacaoRotas::vinculaPedido(qint64 pedido, const QString& placa, const QVariant& ordemCarregamento,
                                    const QVariantMap& colunasPedido,
                                    const QVariantMap& colunasRetornoPedido) {
    QString nomesRetorno;
    QString valoresRetorno;
    // Keys become column names in the SQL text and only the values are bound, so keys must be real
    // column names. CODIGO_ROTA_VISILOG adds itself to the columns and :CODIGO_ROTA_VISILOG to the
    // values.
    for (auto coluna = colunasRetornoPedido.cbegin(); coluna != colunasRetornoPedido.cend(); ++coluna) {
        nomesRetorno += QStringLiteral(", ") + coluna.key();
        valoresRetorno += QStringLiteral(", :") + coluna.key();
    }
    SqlQuery& linha = comando(
        QStringLiteral(
            "INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
            "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO%1) "
            "VALUES (:ID, :RETORNO, :EMPRESA, :PLACA, :ORDEM, :PEDIDO%2)")
            .arg(nomesRetorno, valoresRetorno));
    for (auto coluna = colunasRetornoPedido.cbegin(); coluna != colunasRetornoPedido.cend(); ++coluna)
        linha.bind(coluna.key(), coluna.value());
    linha.bind(QStringLiteral("ID"),
               ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")));
    linha.bind(QStringLiteral("RETORNO"), m_idRetorno);
    linha.bind(QStringLiteral("EMPRESA"), m_codigoEmpresa);
    linha.bind(QStringLiteral("PLACA"), placa);
    linha.bind(QStringLiteral("ORDEM"), ordemCarregamento);
    linha.bind(QStringLiteral("PEDIDO"), pedido);
    linha.exec();

    QString atribuicoes =
        QStringLiteral("SEQUENCIAL_ROMANEIO = :ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = :USUARIO, "
                       "DATA_INCLUSAO_ROMANEIO = %1")
            .arg(m_database.dialect().sysdate());
    // The order is linked only while its manifest column still holds what its checks read: another
    // import that linked it since, and committed, makes this one fail instead of being overwritten.
    if (!m_romaneiosLidos.contains(pedido))
        situacaoPedido(pedido);
    QVariantMap valores{{QStringLiteral("ROMANEIO"), m_romaneio},
                        {QStringLiteral("USUARIO"), m_usuario},
                        {QStringLiteral("PEDIDO"), pedido},
                        {QStringLiteral("ROMANEIO_LIDO"), m_romaneiosLidos.value(pedido)}};
    // The extra columns share one map of values with the placeholders above; a column named PEDIDO
    // or ROMANEIO_LIDO would replace the value that the WHERE clause relies on.
    for (auto coluna = colunasPedido.cbegin(); coluna != colunasPedido.cend(); ++coluna) {
        atribuicoes += QStringLiteral(", %1 = :%1").arg(coluna.key());
        valores.insert(coluna.key(), coluna.value());
    }
    // An empty manifest column was read as 0, and COALESCE makes the row agree; a plain comparison
    // with null would match no unlinked order. If the checks read 0 and another import has since
    // committed 950, then 950 differs from 0 and no row is updated.
    SqlQuery& vinculo =
        comando(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET %1 WHERE SEQUENCIAL_PEDIDO = :PEDIDO "
                               "AND COALESCE(SEQUENCIAL_ROMANEIO, 0) = :ROMANEIO_LIDO")
                    .arg(atribuicoes));
    vinculo.bindUsed(valores);
    vinculo.exec();
    // The return-order row inserted above is still pending at this point, so the caller must not
    // commit after this error.
    if (vinculo.numRowsAffected() != 1)
        throw Error(motivoSemVinculo(pedido));

    if (usaListaDaRota(m_roteirizador))
        m_pedidosDaRota.append(pedido);
}

// Runs after the update matched nothing and reads the row again to choose the message. Whether a
// row came back is kept apart from its value, because a missing order and an empty column would
// both give 0.
QString ImportacaoRotas::motivoSemVinculo(qint64 pedido) {
    SqlQuery& leitura = comando(
        QStringLiteral("SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"));
    leitura.bind(QStringLiteral("PEDIDO"), pedido);
    leitura.exec();
    const bool existe = leitura.next();
    const qint64 romaneio = existe ? leitura.value(0).toLongLong() : 0;
    leitura.finish();
    if (!existe)
        return QStringLiteral("O pedido %1 não foi encontrado para vincular ao romaneio %2.")
            .arg(pedido)
            .arg(m_romaneio);
    if (romaneio != 0)
        return QStringLiteral("O pedido %1 foi vinculado ao romaneio %2 por outra importação enquanto esta "
                              "era feita.")
            .arg(pedido)
            .arg(romaneio);
    // Reached when the column is empty now but was not when the checks read it, for example 812
    // then and null now.
    return QStringLiteral(
               "O pedido %1 teve o romaneio alterado por outra sessão enquanto esta importação era "
               "feita.")
        .arg(pedido);
}

// Does nothing when no route started a list, so the scratch key keeps what it had. Once a route
// has started, the key is emptied even if that route linked no order.
void ImportacaoRotas::gravaPedidosDaRota() {
    if (!m_listaDaRotaIniciada)
        return;
    LimpaClausulaIn(ChaveClausulaIn::PedidosDaRota);
    for (const qint64 pedido : std::as_const(m_pedidosDaRota))
        m_clausulaIn->insere(ChaveClausulaIn::PedidosDaRota, pedido);
}

// The object keeps the deleted number as the current manifest until the next route starts, so no
// order may be linked in between.
void ImportacaoRotas::excluiRomaneioAtual() {
    SqlQuery& exclusao =
        comando(QStringLiteral("DELETE FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"));
    exclusao.bind(QStringLiteral("ROMANEIO"), m_romaneio);
    exclusao.exec();
}

// Code 0 is cached like any other, so an unknown plate is looked up once, yet each of its routes
// gets a record of its own. The failure is not counted here; that is left to the caller.
qint64 ImportacaoRotas::codigoVeiculo(const QString& placa, qint64 romaneio, int) {
    // The company takes no part: a vehicle serves every company. A fleet is smaller than the routes of a
    // return, so each plate is looked up once an import.
    auto veiculo = m_veiculosPorPlaca.constFind(placa);
    if (veiculo == m_veiculosPorPlaca.cend())
        veiculo = m_veiculosPorPlaca.insert(placa, equipamentoPorPlaca(m_database, m_roteirizador, placa));
    const qint64 codigo = *veiculo;
    if (codigo == 0)
        registraInconsistencia(romaneio, 0, placa, QStringLiteral("Veículo não cadastrado."));
    return codigo;
}

// Deletes from the table only; the in-memory list and the scratch ids stay. Route records are
// stored with order 0, so a call with 0 would remove all of those.
void ImportacaoRotas::limpaInconsistenciaPedido(qint64, qint64 pedido) {
    SqlQuery& limpeza = comando(QStringLiteral(
        "DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE SEQUENCIAL_PEDIDO = :PEDIDO"));
    limpeza.bind(QStringLiteral("PEDIDO"), pedido);
    limpeza.exec();
}

// Does not touch the failure counter: whoever calls it also has to count, as pedidoAceito does.
void ImportacaoRotas::registraInconsistencia(qint64 romaneio, qint64 pedido, const QString& placa,
                                             const QString& texto) {
    const qint64 id = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON"));
    const QVariantMap linha{
        {QStringLiteral("ID_INCONSISTENCIA"), id},
        {QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio},
        {QStringLiteral("SEQUENCIAL_PEDIDO"), pedido},
        {QStringLiteral("DESCRICAO_INCONSISTENCIA"), texto},
        {QStringLiteral("CODIGO_EMPRESA"), m_codigoEmpresa},
        {QStringLiteral("DATA_IMPORTACAO"), DataHoraServidor()},
        {QStringLiteral("PLACA"), placa},
    };
    // With this destination the row goes to the table and not to the in-memory list, which must be
    // opened afterwards to show it.
    if (m_destino == DestinoInconsistencias::ListaETabela) {
        SqlQuery& insercao = comando(QStringLiteral(
            "INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, "
            "SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA) VALUES "
            "(:ID_INCONSISTENCIA, :SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO, :DESCRICAO_INCONSISTENCIA, "
            ":CODIGO_EMPRESA, :DATA_IMPORTACAO, :PLACA)"));
        insercao.bindUsed(linha);
        insercao.exec();
    }
    // Registered for both destinations, since the list's statement finds its rows through these
    // ids.
    m_clausulaIn->insere(ChaveClausulaIn::InconsistenciasImportacao, id);
    if (m_destino == DestinoInconsistencias::Lista) {
        QVariantMap naLista = linha;
        // A text of 300 characters keeps its first 250, and a shorter one stays whole. The row is
        // copied first so that the other columns go to the list unchanged.
        naLista.insert(QStringLiteral("DESCRICAO_INCONSISTENCIA"), texto.left(larguraMensagemLista));
        m_inconsistencias.appendRow(naLista);
    }
}

// The return record must exist and its id be set, by gravaRetorno or retomaRomaneio, before the
// bytes are stored.
void ImportacaoRotas::armazenaArquivo(const QByteArray& conteudo) {
    SqlQuery arquivo(m_database);
    arquivo.prepare(QStringLiteral(
        "UPDATE ZORVA_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = :ARQUIVO WHERE ID_RETORNO_ROTEIRIZADOR = :ID"));
    arquivo.bind(QStringLiteral("ARQUIVO"), conteudo);
    arquivo.bind(QStringLiteral("ID"), m_idRetorno);
    arquivo.exec();
}

// Meant to run after the last order is linked, since it works on the manifests as they stand.
// iniciaRomaneio registers them for PathFind alone, so another router's manifests are adjusted
// only if their numbers are put under the same key.
void ImportacaoRotas::AjustaOrdemPedidos() {
    // One statement for every manifest of the list: no round trip per manifest.
    SqlQuery ajuste(m_database);
    // The FROM clause is appended to the dialect's call text, so the procedure is called with the
    // NUMERO of each scratch row under the key; with no rows there is nothing to adjust.
    ajuste.exec(
        m_database.dialect().callProcedure(QStringLiteral("ZORVA_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS"),
                                           QStringLiteral("NUMERO")) +
        QStringLiteral(" FROM ZORVA.CLAUSULA_IN WHERE CHAVE = %1")
            .arg(chaveNumerica(ChaveClausulaIn::RomaneiosImportacao)));
    // A row a manifest; SQLite runs a row's call only when the row is read.
    while (ajuste.next())
        ;
    ajuste.finish();
}
