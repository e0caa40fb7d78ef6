/*
 * Reads orders and customers from the two Visilog sheets. FolhaVisilog loads a workbook, checks
 * the sheet's name and maps each title in the first row to its column, so the readers ask for
 * cells by title and the columns may stand in any order. Both readers then walk the rows below the
 * titles and share enderecoVisilog for the address columns, which carry the same titles in both
 * sheets. Orders come back as a list, while customers go into the caller's collection under their
 * CNPJ.
 */
#include "planilhasvisilog.h"

#include "camposlidos.h"
#include "planilhaxls.h"

#include <QHash>

namespace {

// A Visilog sheet: its columns by title, its cells read as the router reads them.
class FolhaVisilog {
public:
    // The sheet's name must match exactly, which stops an order sheet from being read as a
    // customer sheet or the reverse.
    FolhaVisilog(const QString& caminho, const QString& nome) : m_planilha(PlanilhaXls::le(caminho)) {
        if (m_planilha.nome() != nome)
            throw erroArquivo(caminho, 1,
                              QStringLiteral("a planilha é \"%1\", não \"%2\"").arg(m_planilha.nome(), nome));
        // 256 is the column limit of this file format. Gaps between titles are harmless, title
        // cells that are not text are ignored, and of two equal titles the one further right wins.
        for (int coluna = 0; coluna < 256; ++coluna) {
            const QVariant titulo = m_planilha.celula(0, coluna);
            if (titulo.typeId() == QMetaType::QString)
                m_colunas.insert(titulo.toString(), coluna);
        }
    }

    // Counts the title row too, so the data rows are 1 to linhas() - 1.
    int linhas() const { return m_planilha.linhas(); }

    // A text column; a number cell (a code typed in as a number) gives its digits.
    QString texto(int linha, const char* titulo) const {
        const QVariant valor = celula(linha, titulo);
        if (valor.typeId() == QMetaType::Double)
            return QString::number(valor.toDouble(), 'f', -1);
        return valor.toString().trimmed();
    }
    // A number column; blank is 0.
    double numero(int linha, const char* titulo) const {
        const QVariant valor = celula(linha, titulo);
        // Only a cell that is absent counts as blank. A text cell is refused below even if its
        // text looks like a number, such as "12".
        if (!valor.isValid())
            return 0;
        // Rows count from 0 in the code and from 1 in messages, as a spreadsheet shows them.
        if (valor.typeId() != QMetaType::Double)
            throw erroArquivo(m_planilha.caminho(), linha + 1,
                              QStringLiteral("a coluna \"%1\" não tem um número: \"%2\"")
                                  .arg(QLatin1String(titulo), valor.toString()));
        return valor.toDouble();
    }
    // The sheets write 0 for a coordinate they do not know.
    std::optional<double> coordenada(int linha, const char* titulo) const {
        const double valor = numero(linha, titulo);
        return valor == 0 ? std::nullopt : std::optional<double>(valor);
    }

private:
    // A missing column is noticed only when a row is read, so a sheet with nothing below its
    // titles passes whatever titles it has. The error names row 1, where the title should stand.
    QVariant celula(int linha, const char* titulo) const {
        const auto coluna = m_colunas.constFind(QLatin1String(titulo));
        if (coluna == m_colunas.cend())
            throw erroArquivo(m_planilha.caminho(), 1,
                              QStringLiteral("falta a coluna \"%1\"").arg(QLatin1String(titulo)));
        return m_planilha.celula(linha, *coluna);
    }

    PlanilhaXls m_planilha;
    QHash<QString, int> m_colunas;
};

void enderecoVisilog(PedidoRecebido& registro, const FolhaVisilog& folha, int linha) {
    // The address column already ends with the house number.
    registro.endereco = folha.texto(linha, "Endereco");
    registro.bairro = folha.texto(linha, "Bairro");
    registro.cidade = folha.texto(linha, "Cidade");
    registro.estado = folha.texto(linha, "Estado (UF)");
    registro.cep = soDigitos(folha.texto(linha, "CEP"));
    registro.latitude = folha.coordenada(linha, "Latitude");
    registro.longitude = folha.coordenada(linha, "Longitude");
}

} // namespace

QList<PedidoRecebido> lePlanilhaPedidos(const QString& caminho) {
    const FolhaVisilog folha(caminho, QStringLiteral("Pedidos_xls"));
    QList<PedidoRecebido> pedidos;
    for (int linha = 1; linha < folha.linhas(); ++linha) {
        PedidoRecebido pedido;
        pedido.pedido = folha.texto(linha, "Documento");
        // An empty row between two orders is refused here as well, since its document is empty.
        if (pedido.pedido.isEmpty() || soDigitos(pedido.pedido) != pedido.pedido)
            throw erroArquivo(
                caminho, linha + 1,
                QStringLiteral("o documento não é um número de pedido: \"%1\"").arg(pedido.pedido));
        // The CNPJ serves as the customer code, the same key under which lePlanilhaClientes stores
        // its rows.
        pedido.cliente = folha.texto(linha, "CNPJ Cliente");
        pedido.nomeCliente = folha.texto(linha, "Nome");
        pedido.pesoKg = folha.numero(linha, "Peso");
        pedido.volume = folha.numero(linha, "Volume");
        pedido.valor = folha.numero(linha, "Valor");
        enderecoVisilog(pedido, folha, linha);
        pedidos.append(pedido);
    }
    return pedidos;
}

// Rows are added as they are read, so if a later row is refused the earlier ones are already in
// clientes.
void lePlanilhaClientes(const QString& caminho, ClientesLidos& clientes) {
    const FolhaVisilog folha(caminho, QStringLiteral("Clientes_xls"));
    for (int linha = 1; linha < folha.linhas(); ++linha) {
        PedidoRecebido cliente;
        cliente.nomeCliente = folha.texto(linha, "Nome");
        enderecoVisilog(cliente, folha, linha);
        clientes.insert(folha.texto(linha, "CNPJ"), cliente);
    }
}
