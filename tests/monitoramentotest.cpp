#include "monitoramentotest.h"

#include "operacoesmonitoramento.h"
#include "trocamonitoramento.h"

void SaidaGravada::exibirLog(const QString& texto, CorLog cor) {
    static const char* nomes[] = {"preto", "vermelho", "verde", "destaque"};
    linhas << QString::fromLatin1(nomes[static_cast<int>(cor)]) + u'|' + texto;
}

QStringList SaidaGravada::de(CorLog cor) const {
    static const char* nomes[] = {"preto", "vermelho", "verde", "destaque"};
    const QString prefixo = QString::fromLatin1(nomes[static_cast<int>(cor)]) + u'|';
    QStringList textos;
    for (const QString& linha : linhas) {
        if (linha.startsWith(prefixo))
            textos << linha.mid(prefixo.size());
    }
    return textos;
}

void MonitoramentoTest::SetUp() {
    LibraryDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    m_plataforma.start();
    const QString base = QString::fromStdString(m_plataforma.baseUrl());
    const QStringList comandos = {
        QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES "
                       "(1, 'EMPRESA UM', '11222333000144'), (2, 'EMPRESA DOIS', '99888777000166')"),
        QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, LAYOUT_INTEGRACAO, "
                       "ID_API_RAVEX, ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX) VALUES "
                       "(1, '3', 'X', 1, 'unidade-1', 'embarcador-1'), (2, NULL, NULL, NULL, NULL, NULL)"),
        QStringLiteral(
            "INSERT INTO ZORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, DOMINIO, USUARIO, SENHA, "
            "TOKEN) VALUES (1, 'Ravex 2.0', NULL, ' usuario.ravex ', 'Senha#Secreta1', NULL)"),
        QStringLiteral("INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO, "
                       "ID_INTEGRACAO_RAVEX) VALUES (50, 'SUPERMERCADO', NULL), (51, 'ATACADO', 'grupo-51')"),
        QStringLiteral("INSERT INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TELEFONE) VALUES "
                       "(80, 'MERCADO BOM PRECO', '44555666000177', '(65) 3322-1100')"),
        QStringLiteral(
            "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CEP, "
            "CGC, "
            "INSCRICAO_ESTADUAL, E_MAIL, CONTATO, ID_ENTIDADE, SEQUENCIAL_TIPO_CLIENTE, ID_INTEGRACAO_RAVEX) "
            "VALUES (500, 'MERCADO BOM PRECO LTDA', 'RUA A', '10', 'CENTRO', '78000-100', '44555666000177', "
            "'1234567', 'compras@bompreco.com', 'ANA', 80, 50, NULL), "
            "(501, 'ATACADAO', 'AV B', NULL, NULL, '78000200', '55666777000188', NULL, NULL, NULL, NULL, 51, "
            "'ponto-501')"),
        QStringLiteral("INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, "
                       "ENDERECO, NUMERO, BAIRRO, CEP) VALUES (600, 500, 'RUA DA ENTREGA', '99', NULL, "
                       "'78.000-300')"),
        QStringLiteral(
            "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_BRUTO, "
            "PESO_LIQUIDO, UNIDADE_MEDIDA_INDEA, ID_INTEGRACAO_RAVEX) VALUES "
            "(301, 'P301', 'ARROZ 5KG', 5.2, 5, 'UN', NULL), (302, 'P302', 'CARNE', 1, 1, 'KG', NULL), "
            "(303, 'P303', 'FEIJAO', 1, 1, 'UN', 'produto-303')"),
        QStringLiteral(
            "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
            "SEQUENCIAL_LOCAL_ENTREGA, VALOR, OBSERVACAO, DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_ROMANEIO, "
            "ID_INTEGRACAO_RAVEX) VALUES "
            "(101, 1, 'A', 500, 600, 1234.5, 'FRAGIL', '2026-12-10 08:30:00', '2026-12-16 14:00:00', NULL, "
            "NULL), "
            "(102, 1, 'A', 501, NULL, 10, NULL, '2026-12-10 08:30:00', NULL, NULL, 'pedido-102'), "
            "(103, 1, 'A', 501, NULL, 10, NULL, NULL, NULL, NULL, NULL), "
            "(150, 1, 'C', 501, NULL, 10, NULL, NULL, NULL, NULL, NULL), "
            "(160, 1, 'A', 501, NULL, 10, NULL, NULL, NULL, 900, NULL), "
            "(201, 2, 'A', 501, NULL, 10, NULL, NULL, NULL, NULL, NULL)"),
        QStringLiteral(
            "INSERT INTO ZORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (900, 1)"),
        QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                       "SEQUENCIAL_PRODUTO, "
                       "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, PESO_MEDIO_ESTOQUE, EXPEDIDO, "
                       "ID_INTEGRACAO_RAVEX) VALUES "
                       "(1011, 101, 301, 10, 98.75, 'U', 2.5, 0, NULL), (1012, 101, 302, 7.25, 1234.5, 'P', "
                       "NULL, 0, NULL), "
                       "(1021, 102, 303, 1, 10, 'U', 1, 0, 'item-1021')"),
        QStringLiteral("INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, CNPJ_CPF, "
                       "ID_INTEGRACAO_RAVEX) VALUES (70, 'TRANSPORTES RAPIDO', '11.222.333/0001-44', NULL), "
                       "(71, 'FROTA PROPRIA', NULL, NULL)"),
        QStringLiteral(
            "INSERT INTO ZORVA_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_M3, CAPACIDADE_KG, "
            "ID_INTEGRACAO_RAVEX) VALUES (20, 'TRUCK', 40.5, 12000, NULL)"),
        QStringLiteral(
            "INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO, "
            "CODIGO_PROPRIETARIO, CODIGO_TIPO, TARA_KG, NUMERO_PATRIMONIO, TIPO_RODADO, ID_INTEGRACAO_RAVEX) "
            "VALUES (7, 'ABC-1234', 'A', 70, 20, 6500.5, 'F-07', '05', NULL), "
            "(8, 'DEF 5678', 'A', 71, 20, 7000.25, 'F-08', '03', NULL)"),
    };
    for (const QString& sql : comandos)
        host().exec(sql);
    struct Recurso {
        const char* nome;
        const char* caminho;
    };
    const Recurso recursos[] = {
        {"Authenticate", "/oauth/token"},
        {"enviarGrupoReferencia", "/api/grupos-referencia"},
        {"enviarPontoReferencia", "/api/pontos-referencia"},
        {"enviarProdutos", "/api/produtos"},
        {"enviarTipoVeiculo", "/api/tipos-veiculo"},
        {"localizarTransportadora", "/api/transportadoras/"},
        {"enviarVeiculo", "/api/veiculos"},
        {"enviarPedido", "/api/pedidos"},
        {"enviarItensPedido", "/api/pedidos/:id_pedido/itens"},
        {"obterRotas", "/api/rotas?"},
        {"obterItensRota", "/api/rotas/:id_rota/itens"},
    };
    int id = 0;
    for (const Recurso& recurso : recursos) {
        ++id;
        host().exec(QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, "
                                   "ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE, PONTEIRO_INTEGRACAO) "
                                   "VALUES (%1, 1, '%2', '%3', %4)")
                        .arg(id)
                        .arg(QString::fromLatin1(recurso.nome), base + QString::fromLatin1(recurso.caminho),
                             qstrcmp(recurso.nome, "obterRotas") == 0
                                 ? QStringLiteral("'01/12/2026 08:00:00'")
                                 : QStringLiteral("NULL")));
    }
    m_troca = std::make_unique<TrocaMonitoramento>(module().Database1, m_saida);
    m_troca->relogio = [this] { return m_agora; };
    m_troca->timeout = 5000;
    m_troca->vCodigoEmpresa = 1;
    m_troca->FormShow();
}

void MonitoramentoTest::TearDown() {
    m_troca.reset();
    m_plataforma.stop();
    LibraryDatabaseTest::TearDown();
}

QString MonitoramentoTest::endereco(const QString& caminho) const {
    return QString::fromStdString(m_plataforma.baseUrl()) + caminho;
}

QStringList MonitoramentoTest::linhas(const QString& sql) {
    return host().rows(sql);
}

QString MonitoramentoTest::valor(const QString& sql) {
    return linhas(sql).value(0);
}

bool MonitoramentoTest::enviaPedido(double pedido) {
    m_troca->vSequencialPedido = pedido;
    return m_troca->executaOperacao(QStringLiteral("Envia Pedido"),
                                    [this] { OperacaoEnviaPedido(*m_troca); });
}

void MonitoramentoTest::executa(const QString& sql) {
    host().exec(sql);
}

QStringList MonitoramentoTest::logIntegracao() {
    return linhas(
        QStringLiteral("SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.SITUACAO, L.RESOLVE_INTEGRACAO, L.CHAVE "
                       "FROM ZORVA_MAT.INTEGRACAO_LOG L JOIN ZORVA_MAT.INTEGRACAO_RECURSO R "
                       "ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO ORDER BY L.ID_INTEGRACAO_LOG"));
}

void MonitoramentoTest::jaAutenticado() {
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET TOKEN = 'token-guardado'"));
    ponteiro(QStringLiteral("Authenticate"), QStringLiteral("15/12/2026 09:00:00"));
}

void MonitoramentoTest::ponteiro(const QString& recurso, const QString& valor) {
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '%1' "
                           "WHERE NOME_RECURSO = '%2'")
                .arg(valor, recurso));
}

QStringList MonitoramentoTest::pedidos() const {
    QStringList lista;
    for (const RequisicaoRecebida& requisicao : m_plataforma.requisicoes())
        lista << QString::fromLatin1(requisicao.metodo + ' ' + requisicao.alvo);
    return lista;
}

QStringList MonitoramentoTest::corpos() const {
    QStringList lista;
    for (const RequisicaoRecebida& requisicao : m_plataforma.requisicoes())
        lista << QString::fromUtf8(requisicao.corpo);
    return lista;
}
