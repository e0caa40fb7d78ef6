#pragma once

#include "placaveiculo.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class ClausulaIn;
class RowCacheModel;
class SqlQuery;
class TDatabase;

// The texts every route import shows.
namespace mensagensImportacao {
inline const QString sucesso = QStringLiteral("Arquivo importado com sucesso!");
inline const QString inconsistencias = QStringLiteral(
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
inline const QString falha = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");
} // namespace mensagensImportacao

// The rules every router's import follows: the return record, one manifest per route, the checks an order
// must pass before it is linked to its route's manifest, the inconsistencies of those that do not, and the
// final delivery sequence. One instance serves one import; all of it runs on the library's connection,
// inside the import's transaction.
class ImportacaoRotas final {
public:
    // Inconsistencies go to the in-memory list only (PathFind, Roadnet), each cut to its first 250
    // characters, or are also written to the table at once (Visilog).
    enum class DestinoInconsistencias { Lista, ListaETabela };

    ImportacaoRotas(TDatabase& database, Roteirizador roteirizador, RowCacheModel& inconsistencias,
                    DestinoInconsistencias destino);
    ~ImportacaoRotas();

    // The statement of the inconsistency list: this import's inconsistencies (scratch key 1) by order.
    static QString sqlInconsistencias(DestinoInconsistencias destino);

    // The company of the import and the frete of its parameters, which the rest of the import uses.
    void defineEmpresa(int codigoEmpresa, const QVariant& fretePadrao);
    // Defines the company as defineEmpresa does, then appends and writes the return record.
    qint64 gravaRetorno(int codigoEmpresa, const QString& nomeArquivo, const QVariant& fretePadrao);
    qint64 idRetorno() const { return m_idRetorno; }
    int codigoEmpresa() const { return m_codigoEmpresa; }
    // Goes on with the return record and manifest of an earlier import, for a route the router hands back
    // again: its new orders join that manifest.
    void retomaRomaneio(qint64 idRetorno, qint64 romaneio);

    // Starts the manifest of a route: draws its number, resolves the vehicle and writes the row with the
    // router's columns. The PathFind and Roadnet imports start a new scratch list of the route's orders
    // first; PathFind registers the manifest for the final sequence adjustment.
    void iniciaRomaneio(const QString& placa, double kmFinal, double valorPedagio);
    // Writes the manifest row of a route whose number and vehicle the caller already has, with the router's
    // columns and the extra ones given (the route's id at the router, say).
    void gravaRomaneio(qint64 romaneio, qint64 veiculo, const QString& placa, double kmFinal,
                       double valorPedagio, const QVariantMap& colunasExtras = {});
    qint64 romaneioAtual() const { return m_romaneio; }
    qint64 veiculoAtual() const { return m_veiculo; }

    // What the checks of an order look at: whether it is the company's, the existing manifest it is on
    // (0 for none) and its situation; and the manifest number its row holds, existing or not, against
    // which its link is written.
    struct SituacaoPedido {
        bool daEmpresa = false;
        qint64 romaneio = 0;
        QString situacao{};
        qint64 romaneioGravado = 0;
        bool cancelado() const { return situacao == QLatin1String("C") || situacao == QLatin1String("R"); }
    };
    SituacaoPedido situacaoPedido(qint64 pedido);
    // Reads at once the situations of the orders a route is about to check, instead of one read per order.
    // Each serves the first check of its order only: a later check of the same order (a stop repeated
    // further on) reads what this import has written since.
    void antecipaPedidos(const QList<qint64>& pedidos);

    // Runs the checks of an order, in their order, against the route's manifest; the first that fails
    // records its inconsistency and counts it. The PathFind and Roadnet imports also refuse an order of a
    // manifest without vehicle (the route's own record already says why).
    bool pedidoAceito(const QString& placa, qint64 pedido);

    // Links an accepted order to the route's manifest: its return-order row and the order's manifest
    // columns, plus the router's own columns of the order (ORDEM_CARREGAMENTO, ROTA_MONITORAMENTO_*) and
    // of the return-order row (CODIGO_ROTA_VISILOG).
    void vinculaPedido(qint64 pedido, const QString& placa, const QVariant& ordemCarregamento,
                       const QVariantMap& colunasPedido = {}, const QVariantMap& colunasRetornoPedido = {});
    // The scratch list of the current route's orders (PathFind and Roadnet), as an import leaves it: each
    // route starts it afresh, so only the last route's orders remain. It is kept in memory while the routes
    // come and written once, before the import commits.
    void gravaPedidosDaRota();
    // Takes back the manifest row of the route started last (a route none of whose orders was linked).
    void excluiRomaneioAtual();

    // The vehicle code of an active vehicle with this plate; 0, with "Veículo não cadastrado." recorded
    // for the manifest, when there is none.
    qint64 codigoVeiculo(const QString& placa, qint64 romaneio, int codigoEmpresa);
    // Forgets every earlier inconsistency of the order, of any import.
    void limpaInconsistenciaPedido(qint64 romaneio, qint64 pedido);
    void registraInconsistencia(qint64 romaneio, qint64 pedido, const QString& placa, const QString& texto);

    // The import's inconsistency counter; the toll posting and the router's own checks add to it too.
    int falhas() const { return m_falhas; }
    void contaFalha() { ++m_falhas; }

    TDatabase& database() const { return m_database; }

    // The file's bytes into the return record.
    void armazenaArquivo(const QByteArray& conteudo);
    // The final delivery sequence of each manifest of scratch key 2.
    void AjustaOrdemPedidos();

private:
    // Each check gives the text of the inconsistency when the order fails it.
    static std::optional<QString> pedidoNaoEhEmpresaCorrente(const SituacaoPedido& situacao);
    static std::optional<QString> pedidoTemRomaneio(const SituacaoPedido& situacao);
    static std::optional<QString> pedidoCancelado(const SituacaoPedido& situacao);
    SqlQuery& comando(const QString& sql);
    // Why an order's link wrote nothing: gone, or linked by another import since its checks read it.
    QString motivoSemVinculo(qint64 pedido);

    TDatabase& m_database;
    Roteirizador m_roteirizador;
    RowCacheModel& m_inconsistencias;
    DestinoInconsistencias m_destino;
    // Statements prepared once per import, by their text.
    QHash<QString, std::shared_ptr<SqlQuery>> m_comandos;
    std::unique_ptr<ClausulaIn> m_clausulaIn;

    qint64 m_idRetorno = 0;
    int m_codigoEmpresa = 0;
    QString m_fretePadrao;
    QString m_usuario;
    qint64 m_romaneio = 0;
    qint64 m_veiculo = 0;
    int m_falhas = 0;
    QHash<qint64, SituacaoPedido> m_antecipadas;
    QHash<QString, qint64> m_veiculosPorPlaca;
    // Each checked order's manifest column as its checks read it.
    QHash<qint64, qint64> m_romaneiosLidos;
    QList<qint64> m_pedidosDaRota;
    bool m_listaDaRotaIniciada = false;
};
