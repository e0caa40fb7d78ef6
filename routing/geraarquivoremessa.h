#pragma once

#include "registrosremessa.h"
#include "sessionservices.h"
#include "workbook.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <variant>

class Dialogs;
class LoteArquivos;
class Progress;

// The lists of the generic router and of Visilog, in the order of their types: 0 order list text,
// 1 customer list text, 2 order sheet, 3 customer sheet.
using ListaRemessa = std::variant<QList<TPedidoRoteirizador>, QList<TClienteRoteirizador>,
                                  QList<TPedidoRastreador>, QList<TClienteRastreador>>;

// What the list writer takes from the screen and the session.
struct AmbienteArquivoRemessa {
    // The remittance's files, in CAMINHO_GRAVACAO_ARQUIVO_EXP of the routing parameters.
    LoteArquivos& lote;
    Progress& progresso;
    Dialogs& dialogos;
    // The files are named by the server's clock.
    std::function<QDateTime()> dataHoraServidor = DataHoraServidor;
    std::function<std::unique_ptr<Workbook>()> abrePlanilha = newXlsWorkbook;
};

// Writes the list into the batch and returns the bare file name reserved: PED (orders) or CLI (customers),
// the server's date and time, ".txt" for the text lists and ".xls" for the sheets. A text list never
// replaces a file: a name taken within the same second gets "_1", "_2"... before the extension. An existing
// sheet is replaced only when the operator says so. A type above 2 is the customer sheet; a list that is
// not of its type's records raises Error, writing nothing.
//
// The whole remittance stops with Abort when the directory parameter is empty, when the sheet writer
// cannot start, when a sheet cannot be saved (each after its message) and when the operator declines to
// replace an existing sheet; a text list that cannot be written raises Error. Either way the caller must
// not record the list as sent.
QString geraArquivoRemessa(const ListaRemessa& lista, int tipo, const AmbienteArquivoRemessa& ambiente);
