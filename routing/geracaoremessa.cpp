#include "geracaoremessa.h"

#include "camposroteirizador.h"
#include "database.h"
#include "datamodule.h"
#include "dialogs.h"
#include "diretorioexportacao.h"
#include "errors.h"
#include "geraarquivoremessa.h"
#include "lotearquivos.h"
#include "pedidointegracao.h"
#include "progress.h"
#include "remessacliente.h"
#include "remessapedido.h"
#include "remessaproduto.h"
#include "remessaqueries.h"
#include "reservapedidos.h"
#include "roteirizador.h"
#include "rowcachemodel.h"
#include "transacao.h"

#include <QFileInfo>
#include <QSet>

namespace {

const QString semPedido = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.");

// One ticked row of the list, read as the records want it.
class Linha {
public:
    Linha(const RowCacheModel& lista, int linha) : m_lista(lista), m_linha(linha) {}

    QVariant valor(const char* coluna) const { return m_lista.value(m_linha, QString::fromLatin1(coluna)); }
    // None is the empty text (a null number would read "0").
    QString texto(const char* coluna) const {
        const QVariant v = valor(coluna);
        return v.isNull() ? QString() : v.toString();
    }
    QString inicio(const char* coluna, int n) const { return texto(coluna).left(n); }
    double numero(const char* coluna) const { return valor(coluna).toDouble(); }

private:
    const RowCacheModel& m_lista;
    int m_linha;
};

QList<Linha> marcadas(const PedidosDaTela& pedidos, bool soVisiveis) {
    QList<Linha> linhas;
    const RowCacheModel& lista = pedidos.lista;
    if (soVisiveis) {
        for (int linha : pedidos.linhasVisiveis)
            if (lista.isMarked(linha))
                linhas.append(Linha(lista, linha));
    } else if (lista.isOpen()) {
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            if (lista.isMarked(linha))
                linhas.append(Linha(lista, linha));
    }
    return linhas;
}

QString codigoClienteRoteirizador(const Linha& linha) {
    return preencheEsquerda(linha.texto("CODIGO_CLIENTE"), 15);
}

TPedidoRoteirizador pedidoRoteirizador(const Linha& linha) {
    return {.idCliente = codigoClienteRoteirizador(linha),
            .numeroPedido = preencheEsquerda(linha.texto("SEQUENCIAL_PEDIDO"), 15),
            .pedidoInativo = preencheDireita(linha.texto("PEDIDO_INATIVO"), 1),
            .peso = formataQuantidadeRoteirizador(linha.numero("TOTAL_PESO")),
            .volume = formataQuantidadeRoteirizador(linha.numero("TOTAL_QTDE")),
            .situacaoPedido = linha.texto("SITUACAO"),
            .situacaoIntegracao = QStringLiteral("E")};
}

TClienteRoteirizador clienteRoteirizador(const Linha& linha) {
    return {.id = codigoClienteRoteirizador(linha),
            .nome = preencheDireita(linha.texto("RAZAO_SOCIAL"), 60),
            .endereco = preencheDireita(linha.texto("ENDERECO"), 50),
            .cidade = preencheDireita(linha.texto("CIDADE"), 30),
            .estado = preencheDireita(linha.texto("ESTADO"), 20),
            .cep = preencheEsquerda(linha.texto("CEP"), 10),
            .telefone = preencheEsquerda(linha.texto("TELEFONE"), 20),
            .fax = preencheEsquerda(linha.texto("FAX"), 20)};
}

// The sent list sends the house number again, cut to what the router keeps.
QString numeroRastreador(const Linha& linha, PaginaRemessa pagina) {
    const QString numero = linha.texto("NUMERO");
    return pagina == PaginaRemessa::Enviados ? numero.left(15) : numero;
}

// The address of an order or customer row of the Visilog sheets.
template <typename Registro>
void enderecoRastreador(Registro& registro, const Linha& linha, PaginaRemessa pagina) {
    registro.Endereco = linha.inicio("ENDERECO", 50);
    registro.Numero = numeroRastreador(linha, pagina);
    registro.Bairro = linha.inicio("BAIRRO", 30);
    registro.Cidade = linha.inicio("CIDADE", 30);
    registro.EstadoUF = linha.texto("UF");
    registro.CEP = linha.texto("CEP");
}

TPedidoRastreador pedidoRastreador(const Linha& linha, PaginaRemessa pagina) {
    TPedidoRastreador pedido;
    pedido.Documento = linha.texto("SEQUENCIAL_PEDIDO");
    // The customer's code, not its tax number.
    pedido.CNPJCliente = linha.texto("CODIGO_CLIENTE");
    pedido.Nome = linha.inicio("NOME_FANTAZIA", 50);
    const QVariant entrega = linha.valor("DATA_ENTREGA");
    if (!entrega.isNull())
        pedido.DTPrevistaOperacao = entrega.toDateTime();
    pedido.Peso = linha.numero("TOTAL_PESO");
    pedido.Volume = linha.numero("TOTAL_QTDE");
    pedido.Valor = linha.numero("VALOR_TOTAL");
    pedido.TempoServico = linha.numero("TEMPO_SERVICO");
    enderecoRastreador(pedido, linha, pagina);
    pedido.situacaoPedido = linha.texto("SITUACAO");
    pedido.situacaoIntegracao = QStringLiteral("E");
    return pedido;
}

TClienteRastreador clienteRastreador(const Linha& linha, PaginaRemessa pagina, const QString& idEntrada) {
    TClienteRastreador cliente;
    cliente.IDEntrada = idEntrada;
    cliente.CNPJ = linha.texto("CODIGO_CLIENTE");
    cliente.Nome = linha.inicio("RAZAO_SOCIAL", 50);
    enderecoRastreador(cliente, linha, pagina);
    cliente.CodRegiao = linha.texto("SEQUENCIAL_REGIAO_VENDA");
    cliente.DescRegiao = linha.inicio("NOME", 30);
    cliente.situacaoIntegracao = QStringLiteral("E");
    return cliente;
}

TPedidoRoadnet pedidoRoadnet(const Linha& linha) {
    TPedidoRoadnet pedido;
    pedido.numeroPedido = preencheEsquerda(linha.texto("SEQUENCIAL_PEDIDO"), 15);
    pedido.situacaoPedido = linha.texto("SITUACAO");
    pedido.situacaoIntegracao = QStringLiteral("E");
    return pedido;
}

PedidoEnviado enviado(const TPedidoRoteirizador& pedido) {
    return {pedido.numeroPedido, pedido.situacaoPedido, pedido.situacaoIntegracao};
}
PedidoEnviado enviado(const TPedidoRastreador& pedido) {
    return {pedido.Documento, pedido.situacaoPedido, pedido.situacaoIntegracao};
}
PedidoEnviado enviado(const TPedidoRoadnet& pedido) {
    return {pedido.numeroPedido, pedido.situacaoPedido, pedido.situacaoIntegracao};
}
template <typename Registro> QList<PedidoEnviado> enviados(const QList<Registro>& pedidos) {
    QList<PedidoEnviado> lista;
    lista.reserve(pedidos.size());
    for (const Registro& pedido : pedidos)
        lista.append(enviado(pedido));
    return lista;
}

// What one remittance records as sent, and in which files (as reserved in the batch).
struct Envio {
    QList<PedidoEnviado> pedidos = {};
    QString arquivoPedidos = {};
    QList<ClienteEnviado> clientes = {};
    QString arquivoClientes = {};
    // The generic router's and Visilog's files are recorded by their bare names.
    bool nomeSemDiretorio = false;
};

// The remittance's own transaction: its records and its batch commit together, so it cannot run inside
// somebody else's, whose commit it would not control.
class TransacaoRemessa final {
public:
    explicit TransacaoRemessa(TDatabase& database) : m_transacao(database) {
        if (!m_transacao.iniciou())
            throw Error(QStringLiteral("A remessa não pode ser gerada enquanto outra operação mantém uma "
                                       "transação aberta na conexão com o banco de dados."));
    }
    Transacao& transacao() { return m_transacao; }

private:
    Transacao m_transacao;
};

// Records the batch and its orders and customers, commits and places the files: the router sees the files
// only once the orders are recorded as sent, and every recorded order's file reaches the folder.
void registraEnvio(const AmbienteRemessa& ambiente, TransacaoRemessa& transacao, LoteArquivos& lote,
                   const Envio& envio) {
    lote.registra(ambiente.database, ambiente.codigoEmpresa);
    const auto nome = [&](const QString& reservado) {
        const QString caminho = lote.caminhoFinal(reservado);
        return envio.nomeSemDiretorio ? QFileInfo(caminho).fileName() : caminho;
    };
    Progress& progresso = ambiente.progresso;
    progresso.show();
    progresso.setLabel(QStringLiteral("Registrando os pedidos enviados..."));
    progresso.setMaximum(int(envio.pedidos.size()));
    int gravados = 0;
    atualizaPedidoIntegracao(ambiente.database, envio.pedidos, nome(envio.arquivoPedidos), [&] {
        progresso.setPosition(++gravados);
        progresso.refresh();
    });
    if (!envio.clientes.isEmpty())
        atualizaClienteIntegracao(ambiente.database, envio.clientes, nome(envio.arquivoClientes));
    lote.confirma(ambiente.database, transacao.transacao());
}

AmbienteArquivoRemessa ambienteArquivos(const AmbienteRemessa& ambiente, LoteArquivos& lote) {
    return {.lote = lote,
            .progresso = ambiente.progresso,
            .dialogos = ambiente.dialogos,
            .dataHoraServidor = ambiente.dataHoraServidor,
            .abrePlanilha = ambiente.abrePlanilha};
}

void arquivoGerado(const AmbienteRemessa& ambiente) {
    ambiente.dialogos.message(QStringLiteral("Arquivo gerado com sucesso!"), Dialogs::Icon::Information,
                              Dialogs::Buttons::Ok);
}

qlonglong numeroPedido(const Linha& linha) {
    return linha.valor("SEQUENCIAL_PEDIDO").toLongLong();
}

QList<qlonglong> numerosPedidos(const QList<Linha>& linhas) {
    QList<qlonglong> numeros;
    numeros.reserve(linhas.size());
    for (const Linha& linha : linhas)
        numeros << numeroPedido(linha);
    return numeros;
}

// The ticked rows on screen, taken for this remittance in its transaction: the rows of orders another
// session sent meanwhile are left out (the operator is told at the end).
QList<Linha> reservaLinhas(const AmbienteRemessa& ambiente, PaginaRemessa pagina, const QList<Linha>& linhas,
                           PedidosReservados& reservados) {
    reservados =
        reservaPedidos(ambiente.database, numerosPedidos(linhas), pagina == PaginaRemessa::Pendentes, false);
    QList<Linha> aceitas;
    for (const Linha& linha : linhas)
        if (reservados.aceitos.contains(numeroPedido(linha)))
            aceitas << linha;
    return aceitas;
}

// Orders another session sent meanwhile: one sentence, after whatever this remittance did.
void avisaJaEnviados(const AmbienteRemessa& ambiente, const PedidosReservados& reservados) {
    if (const QString aviso = reservados.aviso(); !aviso.isEmpty())
        ambiente.dialogos.message(aviso, Dialogs::Icon::Warning, Dialogs::Buttons::Ok);
}

// The generic router: customer and order lists of the ticked rows on screen.
bool geraGenerico(const AmbienteRemessa& ambiente, PaginaRemessa pagina, const PedidosDaTela& pedidos) {
    const QList<Linha> marcadasNaTela = marcadas(pedidos, true);
    if (marcadasNaTela.isEmpty())
        return false;
    TransacaoRemessa transacao(ambiente.database);
    PedidosReservados reservados;
    QList<TPedidoRoteirizador> registros;
    QList<TClienteRoteirizador> clientes;
    QSet<QString> vistos;
    for (const Linha& linha : reservaLinhas(ambiente, pagina, marcadasNaTela, reservados)) {
        registros.append(pedidoRoteirizador(linha));
        if (const QString codigo = codigoClienteRoteirizador(linha); !vistos.contains(codigo)) {
            vistos.insert(codigo);
            clientes.append(clienteRoteirizador(linha));
        }
    }
    if (!registros.isEmpty()) {
        LoteArquivos lote(ambiente.diretorio);
        const AmbienteArquivoRemessa arquivos = ambienteArquivos(ambiente, lote);
        geraArquivoRemessa(clientes, 1, arquivos);
        const QString arquivoPedidos = geraArquivoRemessa(registros, 0, arquivos);
        registraEnvio(
            ambiente, transacao, lote,
            {.pedidos = enviados(registros), .arquivoPedidos = arquivoPedidos, .nomeSemDiretorio = true});
        arquivoGerado(ambiente);
    }
    avisaJaEnviados(ambiente, reservados);
    return true;
}

qlonglong codigoCliente(const Linha& linha) {
    return linha.valor("CODIGO_CLIENTE").toLongLong();
}

// What the router has of each customer of the rows (SITUACAO_INTEGRACAO by customer), read at once.
QHash<qlonglong, QString> situacoesClientes(const AmbienteRemessa& ambiente, const QList<Linha>& linhas) {
    QList<qlonglong> codigos;
    codigos.reserve(linhas.size());
    for (const Linha& linha : linhas)
        codigos << codigoCliente(linha);
    return situacoesClientesIntegrados(ambiente.database, codigos);
}

// Visilog: customer and order sheets of the ticked rows on screen. From the pending list a customer
// goes when the router does not have it yet ("I") or asked for it again ("P", sent as "A").
bool geraVisilog(const AmbienteRemessa& ambiente, PaginaRemessa pagina, const PedidosDaTela& pedidos) {
    const QList<Linha> marcadasNaTela = marcadas(pedidos, true);
    if (marcadasNaTela.isEmpty())
        return false;
    // Taking the orders and their customers and reading what the router has may wait for another session.
    Progress& progresso = ambiente.progresso;
    progresso.show();
    progresso.setLabel(QStringLiteral("Verificando os clientes dos pedidos marcados..."));
    progresso.refresh();
    TransacaoRemessa transacao(ambiente.database);
    PedidosReservados reservados;
    const QList<Linha> linhas = reservaLinhas(ambiente, pagina, marcadasNaTela, reservados);
    reservaClientes(ambiente.database, numerosPedidos(linhas));
    const QHash<qlonglong, QString> situacoes = pagina == PaginaRemessa::Pendentes
                                                    ? situacoesClientes(ambiente, linhas)
                                                    : QHash<qlonglong, QString>();
    QList<TPedidoRastreador> registros;
    QList<TClienteRastreador> clientes;
    QSet<QString> vistos;
    for (const Linha& linha : linhas) {
        registros.append(pedidoRastreador(linha, pagina));
        const QString codigo = linha.texto("CODIGO_CLIENTE");
        if (vistos.contains(codigo))
            continue;
        vistos.insert(codigo);
        QString idEntrada = QStringLiteral("A");
        if (pagina == PaginaRemessa::Pendentes) {
            // A row of any status but "P", none included, means the router has the customer.
            const auto situacao = situacoes.constFind(codigoCliente(linha));
            if (situacao == situacoes.cend())
                idEntrada = QStringLiteral("I");
            else if (*situacao != QLatin1String("P"))
                continue;
        }
        clientes.append(clienteRastreador(linha, pagina, idEntrada));
    }
    if (!registros.isEmpty()) {
        LoteArquivos lote(ambiente.diretorio);
        const AmbienteArquivoRemessa arquivos = ambienteArquivos(ambiente, lote);
        Envio envio{.pedidos = enviados(registros), .nomeSemDiretorio = true};
        if (!clientes.isEmpty()) {
            envio.arquivoClientes = geraArquivoRemessa(clientes, 3, arquivos);
            for (const TClienteRastreador& cliente : clientes)
                envio.clientes.append({cliente.CNPJ, cliente.situacaoIntegracao});
        }
        envio.arquivoPedidos = geraArquivoRemessa(registros, 2, arquivos);
        registraEnvio(ambiente, transacao, lote, envio);
        arquivoGerado(ambiente);
    }
    avisaJaEnviados(ambiente, reservados);
    return true;
}

// PathFind and Roadnet: the files come from the remittance queries over every ticked row of the list,
// and those rows are what is recorded.
bool geraArquivosConsultas(const AmbienteRemessa& ambiente, PaginaRemessa pagina,
                           const PedidosDaTela& pedidos, bool roadnet) {
    exigeDiretorioExportacao(ambiente.diretorio, ambiente.dialogos, ambiente.progresso);
    TransacaoRemessa transacao(ambiente.database);
    const QList<Linha> linhas = marcadas(pedidos, false);
    if (marcaPedidosSelecionados(pedidos.lista) < 1) {
        transacao.transacao().rollback();
        ambiente.dialogos.message(semPedido, Dialogs::Icon::Error, Dialogs::Buttons::Ok);
        ambiente.progresso.hide();
        throw Abort();
    }
    const PedidosReservados reservados =
        reservaPedidos(ambiente.database, numerosPedidos(linhas), pagina == PaginaRemessa::Pendentes, true);
    QList<PedidoEnviado> registros;
    for (const Linha& linha : linhas)
        if (reservados.aceitos.contains(numeroPedido(linha)))
            registros.append(roadnet ? enviado(pedidoRoadnet(linha)) : enviado(pedidoRoteirizador(linha)));
    if (registros.isEmpty()) {
        transacao.transacao().rollback();
        avisaJaEnviados(ambiente, reservados);
        return true;
    }

    TDatabase& database = ambiente.database;
    const SqlDialect& dialect = database.dialect();
    Progress& progresso = ambiente.progresso;
    const int empresa = ambiente.codigoEmpresa;
    LoteArquivos lote(ambiente.diretorio);
    ConsultaRemessa clientes = qryRemessaCliente(dialect);
    ConsultaRemessa pedidosRemessa = qryRemessaPedido(dialect);
    ItensPedidoRemessa itens = qryRemessaItensPedido(dialect);
    QString arquivoPedidos;
    if (roadnet) {
        geraRemessaClienteRoadnet(database, progresso, lote, empresa, clientes);
        arquivoPedidos = geraRemessaPedidoRoadnet(database, progresso, lote, empresa, pedidosRemessa, itens);
    } else {
        ConsultaRemessa produtos = qryRemessaProduto();
        geraRemessaCliente(database, progresso, lote, empresa, clientes);
        geraRemessaProduto(database, progresso, lote, empresa, ModoProduto::Remessa, produtos);
        arquivoPedidos = geraRemessaPedido(database, progresso, lote, empresa, pedidosRemessa, itens);
    }
    registraEnvio(ambiente, transacao, lote, {.pedidos = registros, .arquivoPedidos = arquivoPedidos});
    lote.anunciaSucesso();
    avisaJaEnviados(ambiente, reservados);
    return true;
}

} // namespace

int marcaPedidosSelecionados(const RowCacheModel& lista) {
    // One commit for the whole list, not one per row (inside a remittance, the remittance's own).
    Transacao transacao(Database1());
    LimpaClausulaIn(ChaveClausulaIn::PedidosMarcados);
    int marcados = 0;
    if (lista.isOpen()) {
        ClausulaIn clausula;
        for (int linha = 0; linha < lista.rowCount(); ++linha) {
            if (!lista.isMarked(linha))
                continue;
            clausula.insere(ChaveClausulaIn::PedidosMarcados,
                            lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")));
            ++marcados;
        }
    }
    transacao.commit();
    return marcados;
}

bool geraRemessa(const AmbienteRemessa& ambiente, PaginaRemessa pagina, const PedidosDaTela& pedidos) {
    const QString pergunta =
        pagina == PaginaRemessa::Pendentes
            ? QStringLiteral(
                  "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?")
            : QStringLiteral("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?");
    if (ambiente.dialogos.message(pergunta, Dialogs::Icon::Confirmation, Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes)
        return false;
    switch (roteirizadorDoLeiaute(ambiente.layout).value_or(Roteirizador::PathFind)) {
    case Roteirizador::Generico:
        return geraGenerico(ambiente, pagina, pedidos);
    case Roteirizador::Visilog:
        return geraVisilog(ambiente, pagina, pedidos);
    case Roteirizador::Roadnet:
        return geraArquivosConsultas(ambiente, pagina, pedidos, true);
    default:
        return geraArquivosConsultas(ambiente, pagina, pedidos, false);
    }
}
