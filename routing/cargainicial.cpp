#include "cargainicial.h"

#include "clienteremessa.h"
#include "database.h"
#include "dialogs.h"
#include "diretorioexportacao.h"
#include "errors.h"
#include "lotearquivos.h"
#include "painelprogresso.h"
#include "progress.h"
#include "remessacliente.h"
#include "remessaproduto.h"
#include "remessaqueries.h"
#include "remessaveiculo.h"
#include "roteirizador.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "sqldialect.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// Writes one run's file as a batch of its own, into the export folder, which must be set.
template <typename Escritor> QString gravaNaPasta(const AmbienteCargaInicial& ambiente, Escritor&& escreve) {
    exigeDiretorioExportacao(ambiente.diretorio, dialogs(), ambiente.progresso);
    return gravaLote(ambiente.database, ambiente.codigoEmpresa, ambiente.diretorio,
                     std::forward<Escritor>(escreve));
}

// Makes the list's current record current again when a run ends; a list read again in between finds it by
// its key column.
class RegistroAtual final {
public:
    RegistroAtual(RowCacheModel& lista, QString colunaChave)
        : m_lista(lista), m_linha(lista.currentRow()), m_colunaChave(std::move(colunaChave)) {
        if (m_linha >= 0)
            m_chave = lista.value(m_linha, m_colunaChave);
    }
    ~RegistroAtual() {
        const int coluna = m_lista.columnIndex(m_colunaChave);
        if (m_linha < 0 || !m_lista.isOpen() || coluna < 0)
            return;
        const auto temChave = [&](int linha) {
            return linha < m_lista.rowCount() && m_lista.value(linha, coluna) == m_chave;
        };
        // Its own row first: a key need not be unique (a group code recurs in each family).
        int linha = temChave(m_linha) ? m_linha : 0;
        while (linha < m_lista.rowCount() && !temChave(linha))
            ++linha;
        if (linha < m_lista.rowCount())
            m_lista.setCurrentRow(linha);
    }
    RegistroAtual(const RegistroAtual&) = delete;
    RegistroAtual& operator=(const RegistroAtual&) = delete;

private:
    RowCacheModel& m_lista;
    int m_linha;
    QString m_colunaChave;
    QVariant m_chave;
};

const QString nenhumRegistro = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.");
const QString nenhumVeiculo = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.");

bool roadnet(const AmbienteCargaInicial& ambiente) {
    return roteirizadorDoLeiaute(ambiente.leiaute) == Roteirizador::Roadnet;
}

int preencheMarcados(const RowCacheModel& lista,
                     std::initializer_list<std::pair<ChaveClausulaIn, QString>> chaves) {
    for (const auto& [chave, coluna] : chaves)
        LimpaClausulaIn(chave);
    if (!lista.isOpen())
        return 0;
    ClausulaIn clausula;
    int marcados = 0;
    for (int linha = 0; linha < lista.rowCount(); ++linha) {
        if (!lista.isMarked(linha))
            continue;
        for (const auto& [chave, coluna] : chaves)
            clausula.insere(chave, lista.value(linha, coluna));
        ++marcados;
    }
    return marcados;
}

// Every marked vehicle, with it current, to the trip monitoring; the list is read again on every path, so the
// ids of the vehicles sent before a failure show as well.
void enviaVeiculos(RowCacheModel& veiculos, const std::function<void(const QString&)>& enviaMonitoramento) {
    try {
        for (int linha = 0; linha < veiculos.rowCount(); ++linha) {
            if (!veiculos.isMarked(linha))
                continue;
            veiculos.setCurrentRow(linha);
            enviaMonitoramento(veiculos.value(linha, QStringLiteral("CODIGO")).toString());
        }
    } catch (...) {
        veiculos.open();
        throw;
    }
    veiculos.open();
}

// What sets the product and the vehicle load apart before their files.
struct CargaMarcados {
    QString pergunta;
    QString colunaChave; // finds the current record again
    int (*preenche)(const RowCacheModel&);
    QString nenhumMarcado;
};

// The question first; then, with the current record remembered and the progress panel shown, the scratch
// rows of the marked records, and `gera` once there is at least one.
QString geraCargaMarcados(const AmbienteCargaInicial& ambiente, RowCacheModel& lista,
                          const CargaMarcados& carga, const std::function<QString()>& gera) {
    if (!confirm(carga.pergunta, Dialogs::Icon::Question, ambiente.titulo))
        return {};
    const RegistroAtual atual(lista, carga.colunaChave);
    const PainelProgresso painel(ambiente.progresso);
    if (carga.preenche(lista) == 0) {
        showError(carga.nenhumMarcado);
        return {};
    }
    return gera();
}

} // namespace

QString sqlProdutosCargaInicial() {
    return QStringLiteral(
        "SELECT g.CODIGO_GRUPO, g.DESCRICAO AS GRUPO, f.CODIGO_FAMILIA, f.DESCRICAO AS FAMILIA, "
        "0 AS SELECIONADO "
        "FROM ZORVA_MAT.GRUPO g "
        "JOIN ZORVA_MAT.FAMILIA f ON f.CODIGO_FAMILIA = g.CODIGO_FAMILIA "
        "WHERE g.ATIVO = 1 "
        "ORDER BY f.CODIGO_FAMILIA, g.CODIGO_GRUPO");
}

QString sqlVeiculosCargaInicial() {
    return QStringLiteral(
        "SELECT e.CODIGO_EQUIPAMENTO AS CODIGO, e.NUMERO_PLACA, e.UF_PLACA, mo.DESCRICAO AS MODELO, "
        "pp.DESCRICAO AS PROPRIETARIO, d.DESCRICAO AS DENOMINACAO, e.ID_INTEGRACAO_RAVEX, 0 AS SELECIONADO "
        "FROM ZORVA_FRO.EQUIPAMENTO e "
        "LEFT JOIN ZORVA_FRO.MODELO mo ON mo.CODIGO_MODELO = e.CODIGO_MODELO "
        "LEFT JOIN ZORVA_FRO.PROPRIETARIO pp ON pp.CODIGO_PROPRIETARIO = e.CODIGO_PROPRIETARIO "
        "LEFT JOIN ZORVA_FRO.DENOMINACAO d ON d.CODIGO_DENOMINACAO = e.CODIGO_DENOMINACAO "
        "WHERE e.ATIVO_INATIVO = 'A' "
        "ORDER BY e.CODIGO_EQUIPAMENTO");
}

QString sqlClientesCargaInicial(const SqlDialect& dialect) {
    const QString dentro = QStringLiteral("p.%1 >= ") + dialect.dayStart(QStringLiteral(":DATA_INICIAL")) +
                           QStringLiteral(" AND p.%1 < ") +
                           dialect.dayStart(QStringLiteral(":DATA_FINAL"), 1);
    return QStringLiteral(
               "SELECT DISTINCT %1 "
               "FROM ZORVA_FIN.CLIENTE c "
               "LEFT JOIN ZORVA_FIN.LOCAL_ENTREGA l ON l.CODIGO_CLIENTE = c.CODIGO_CLIENTE "
               "LEFT JOIN ZORVA_FIN.TIPO_CADASTRO tp ON tp.ID_TIPO_CADASTRO = c.ID_TIPO_CADASTRO "
               "WHERE UPPER(c.UF) <> 'EX' AND c.CODIGO_CLIENTE IN ("
               "SELECT COALESCE(p.CODIGO_CLIENTE_REMESSA, p.CODIGO_CLIENTE) FROM ZORVA_VEN.PEDIDO p "
               "JOIN ZORVA_VEN.PARAMETROS par ON par.CODIGO_EMPRESA = p.CODIGO_EMPRESA "
               "WHERE p.CODIGO_EMPRESA = :CODIGO_EMPRESA AND p.SITUACAO <> 'C' "
               "AND ((par.ROTEIRIZAR_PEDIDOS_FILTRO = 'F' AND %2) "
               "OR (COALESCE(par.ROTEIRIZAR_PEDIDOS_FILTRO, ' ') <> 'F' AND %3))) "
               "ORDER BY RAZAO_SOCIAL, c.CODIGO_CLIENTE, ENDERECO")
        .arg(colunasClienteRemessa(dialect, NumeroAusente::ContaVazio),
             dentro.arg(QStringLiteral("DATA_FATURAMENTO")), dentro.arg(QStringLiteral("DATA_EMISSAO")));
}

ConsultaRemessa qryCargaInicialCliente(const SqlDialect& dialect) {
    return ConsultaRemessa(sqlClientesCargaInicial(dialect));
}

AbasCargaInicial abasCargaInicial(int leiaute) {
    switch (roteirizadorDoLeiaute(leiaute).value_or(Roteirizador::PathFind)) {
    case Roteirizador::Ravex:
        return {false, true, false};
    case Roteirizador::Roadnet:
        return {true, false, true};
    default:
        return {};
    }
}

void marcaRegistros(RowCacheModel& lista, const QList<int>& linhas, int modo, Progress& progresso) {
    static const std::array<std::pair<RowCacheModel::MarkChange, QString>, 3> modos = {{
        {RowCacheModel::MarkChange::Unmark, QStringLiteral("Desmarcando registros...")},
        {RowCacheModel::MarkChange::Mark, QStringLiteral("Selecionando registros...")},
        {RowCacheModel::MarkChange::Invert, QStringLiteral("Invertendo seleção de registros...")},
    }};
    const auto& [mudanca, rotulo] = modos.at(std::size_t(modo));
    progresso.setPosition(0);
    progresso.setLabel(rotulo);
    progresso.show();
    const auto termina = [&] {
        progresso.setLabel(QString());
        progresso.hide();
    };
    try {
        progresso.setMaximum(std::max(int(linhas.size()) - 1, 0));
        for (int i = 0; i < linhas.size(); ++i) {
            lista.changeMarks({linhas.at(i)}, mudanca);
            progresso.setPosition(i);
            progresso.refresh();
        }
    } catch (const std::exception& erro) {
        termina();
        showError(QStringLiteral("Ocorreu o seguinte erro: ") + errorText(erro));
        return;
    }
    termina();
}

int preencheProdutosMarcados(const RowCacheModel& produtos) {
    return preencheMarcados(produtos,
                            {{ChaveClausulaIn::FamiliasCargaInicial, QStringLiteral("CODIGO_FAMILIA")},
                             {ChaveClausulaIn::GruposCargaInicial, QStringLiteral("CODIGO_GRUPO")}});
}

int preencheVeiculosMarcados(const RowCacheModel& veiculos) {
    return preencheMarcados(veiculos, {{ChaveClausulaIn::VeiculosCargaInicial, QStringLiteral("CODIGO")}});
}

QString geraCargaProdutos(const AmbienteCargaInicial& ambiente, RowCacheModel& produtos) {
    const CargaMarcados carga{QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?"),
                              QStringLiteral("CODIGO_GRUPO"), preencheProdutosMarcados, nenhumRegistro};
    return geraCargaMarcados(ambiente, produtos, carga, [&] {
        ConsultaRemessa consulta = qryCargaInicialProduto();
        const auto escritor = roadnet(ambiente) ? geraRemessaProdutoRoadnet : geraRemessaProduto;
        return gravaNaPasta(ambiente, [&](LoteArquivos& lote) {
            return escritor(ambiente.database, ambiente.progresso, lote, ambiente.codigoEmpresa,
                            ModoProduto::CargaInicial, consulta);
        });
    });
}

QString geraCargaVeiculos(const AmbienteCargaInicial& ambiente, RowCacheModel& veiculos,
                          const std::function<void(const QString& codigoEquipamento)>& enviaMonitoramento) {
    const CargaMarcados carga{QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?"),
                              QStringLiteral("CODIGO"), preencheVeiculosMarcados, nenhumVeiculo};
    return geraCargaMarcados(ambiente, veiculos, carga, [&] {
        if (roteirizadorDoLeiaute(ambiente.leiaute) == Roteirizador::Ravex) {
            enviaVeiculos(veiculos, enviaMonitoramento);
            return QString();
        }
        ConsultaRemessa consulta = qryRemessaVeiculo();
        return gravaNaPasta(ambiente, [&](LoteArquivos& lote) {
            return geraRemessaVeiculo(ambiente.database, ambiente.progresso, lote, consulta);
        });
    });
}

void abreClientesCargaInicial(RowCacheModel& clientes, int codigoEmpresa, const PeriodoClientes& periodo,
                              Progress& progresso) {
    clientes.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    clientes.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(periodo.inicial, QTime(0, 0)));
    clientes.setParam(QStringLiteral("DATA_FINAL"), QDateTime(periodo.final, QTime(0, 0)));
    const PainelProgresso painel(progresso, QStringLiteral("Localizando os clientes do período..."));
    clientes.open();
}

QString geraCargaClientes(const AmbienteCargaInicial& ambiente, const PeriodoClientes& periodo) {
    const PainelProgresso painel(ambiente.progresso);
    ConsultaRemessa clientes = qryCargaInicialCliente(ambiente.database.dialect());
    clientes.bind(QStringLiteral("DATA_INICIAL"), QDateTime(periodo.inicial, QTime(0, 0)));
    clientes.bind(QStringLiteral("DATA_FINAL"), QDateTime(periodo.final, QTime(0, 0)));
    const auto escritor = roadnet(ambiente) ? geraRemessaClienteRoadnet : geraRemessaCliente;
    return gravaNaPasta(ambiente, [&](LoteArquivos& lote) {
        return escritor(ambiente.database, ambiente.progresso, lote, ambiente.codigoEmpresa, clientes);
    });
}
