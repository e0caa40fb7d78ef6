/*
 * Gathers the order and customer files waiting in a folder into one list of orders, and moves
 * files already read out of the way. The layout number selects the file patterns and reader
 * functions, so the rest of the code is the same for every layout. leRemessa changes nothing on
 * disk; a caller passes its result to arquivaRemessa once it has used the orders. Until then the
 * next reading finds the same files again.
 */
#include "leituraremessa.h"

#include "clientesremessa.h"
#include "pedidosremessa.h"
#include "planilhasvisilog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// The files of one layout's remittance and how each kind is read.
struct LeiauteArquivos {
    QString pedidos;
    QString clientes;
    std::function<QList<PedidoRecebido>(const QString&)> lePedidos;
    std::function<void(const QString&, ClientesLidos&)> leClientes;
};

// The customer reader must fill the codes in the form the order reader of the same row uses, since
// orders and customers are matched by code.
LeiauteArquivos leiaute(int layout) {
    switch (layout) {
    case 1:
        return {QStringLiteral("PED*.txt"), QStringLiteral("CLI*.txt"), leListaPedidos, leListaClientes};
    case 2:
        return {QStringLiteral("PED*.xls"), QStringLiteral("CLI*.xls"), lePlanilhaPedidos,
                lePlanilhaClientes};
    case 5:
        return {QStringLiteral("Pedido-*.txt"), QStringLiteral("REMESSA_CLIENTE-*.txt"), lePedidoRoadnet,
                leRemessaCliente};
    case 4:
        throw std::runtime_error(
            QStringLiteral("O leiaute %1 não grava arquivos de remessa.").arg(layout).toStdString());
    default:
        // Any other layout is sent as PathFind.
        return {QStringLiteral("REMESSA_PEDIDO-*.txt"), QStringLiteral("REMESSA_CLIENTE-*.txt"),
                leRemessaPedido, leRemessaCliente};
    }
}

// Oldest first; files of the same second by name, a counter after the name it extends.
QStringList esperando(const QString& pasta, const QString& filtro) {
    QFileInfoList arquivos = QDir(pasta).entryInfoList({filtro}, QDir::Files);
    std::stable_sort(arquivos.begin(), arquivos.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime da = a.lastModified();
        const QDateTime db = b.lastModified();
        if (da != db)
            return da < db;
        // The shorter name goes first so that counters sort as numbers: "PED_2" comes before
        // "PED_10", which plain text order would reverse.
        if (a.completeBaseName().size() != b.completeBaseName().size())
            return a.completeBaseName().size() < b.completeBaseName().size();
        return a.fileName() < b.fileName();
    });
    QStringList caminhos;
    for (const QFileInfo& arquivo : arquivos)
        caminhos << arquivo.absoluteFilePath();
    return caminhos;
}

// name, name_1, name_2...: the counter goes before the extension.
QString livre(const QDir& destino, const QString& nome) {
    const QFileInfo info(nome);
    QString caminho = destino.filePath(nome);
    // exists follows links and is false for a link whose target is gone, yet the name is taken;
    // hence the second test.
    for (int contador = 1; QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink(); ++contador)
        caminho = destino.filePath(
            info.suffix().isEmpty()
                ? QStringLiteral("%1_%2").arg(nome).arg(contador)
                : QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(contador).arg(info.suffix()));
    return caminho;
}

} // namespace

RemessaLida leRemessa(int layout, const QString& pasta) {
    const LeiauteArquivos arquivos = leiaute(layout);
    // Orders are listed first so that the function can leave before touching the customer files
    // when there are none.
    const QStringList arquivosPedidos = esperando(pasta, arquivos.pedidos);
    if (arquivosPedidos.isEmpty())
        return {};
    RemessaLida remessa;
    ClientesLidos clientes;
    // All customer files are read before any order, because an order gets its address as soon as
    // it is read and may need a file newer than its own.
    for (const QString& caminho : esperando(pasta, arquivos.clientes)) {
        arquivos.leClientes(caminho, clientes);
        remessa.arquivos << caminho;
    }
    // Maps an order's number to its index in remessa.pedidos; the list only grows, so the indexes
    // stay valid.
    QHash<QString, qsizetype> posicoes;
    for (const QString& caminho : arquivosPedidos) {
        for (PedidoRecebido& pedido : arquivos.lePedidos(caminho)) {
            aplicaCliente(pedido, clientes);
            const auto posicao = posicoes.constFind(pedido.pedido);
            if (posicao != posicoes.cend()) {
                // The resent order takes the place of the first one: A, B, then A again gives the
                // new A followed by B.
                remessa.pedidos[*posicao] = pedido;
            } else {
                posicoes.insert(pedido.pedido, remessa.pedidos.size());
                remessa.pedidos.append(pedido);
            }
        }
        remessa.arquivos << caminho;
    }
    return remessa;
}

// Files are moved one by one, so when one fails those before it are already in the folder. The
// folder is created even for an empty remittance.
void arquivaRemessa(const RemessaLida& remessa, const QString& pasta) {
    const QDir destino(QDir(pasta).filePath(QStringLiteral("lidos")));
    if (!QDir().mkpath(destino.path()))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(destino.path()).toStdString());
    for (const QString& caminho : remessa.arquivos) {
        QFile arquivo(caminho);
        // Renaming never replaces a file, so a name taken meanwhile only costs another try.
        QString alvo = livre(destino, QFileInfo(caminho).fileName());
        while (!arquivo.rename(alvo)) {
            // If the target does not exist, a taken name was not the cause and trying again could
            // loop forever, so the failure is reported.
            if (!QFileInfo::exists(alvo))
                throw std::runtime_error(
                    QStringLiteral("Não foi possível mover o arquivo \"%1\" para \"%2\": %3")
                        .arg(caminho, destino.path(), arquivo.errorString())
                        .toStdString());
            alvo = livre(destino, QFileInfo(caminho).fileName());
        }
    }
}
