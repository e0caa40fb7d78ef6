// The router simulator's reading of the Visilog sheets (.xls): the same file read as the order sheet and
// as the customer sheet.

#include "entrada.h"
#include "planilhasvisilog.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Pedidos_xls.xls"));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(bytesDaEntrada(dados, tamanho)) != qint64(tamanho))
        throw std::runtime_error("não foi possível gravar a entrada numa pasta temporária");
    arquivo.close();
    try {
        lePlanilhaPedidos(caminho);
    } catch (const std::runtime_error&) {
    }
    try {
        ClientesLidos clientes;
        lePlanilhaClientes(caminho, clientes);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
