#pragma once

#include "sessionservices.h"
#include "workbook.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Dialogs;
class Progress;
class RowCacheModel;
class TDatabase;

// The list whose ticked orders "Gerar" sends: the pending orders, or the sent ones sent again.
enum class PaginaRemessa { Pendentes, Enviados };

// What the remittance takes from the screen and the session.
struct AmbienteRemessa {
    TDatabase& database;
    Dialogs& dialogos;
    Progress& progresso;
    int codigoEmpresa = 0;
    // LAYOUT_EXPORTACAO_DADOS of the company's parameters.
    int layout = 0;
    // CAMINHO_GRAVACAO_ARQUIVO_EXP of the company's parameters.
    QString diretorio;
    std::function<QDateTime()> dataHoraServidor = DataHoraServidor;
    std::function<std::unique_ptr<Workbook>()> abrePlanilha = newXlsWorkbook;
};

// A list's query and the rows its grid shows, in display order (a filter hides the others).
struct PedidosDaTela {
    const RowCacheModel& lista;
    QList<int> linhasVisiveis;
};

// Sends the ticked orders of the list to the router of the company's layout: asks first, writes the
// layout's files and records every order (and every Visilog customer) as sent in them. The files are
// placed and the orders recorded together, in one transaction: when anything fails, no file is left and
// no order is recorded, the writer's message or the error reaching the operator. Layouts 1 and 2 send the
// ticked rows the grid shows; the other layouts send every ticked row of the list, and record those.
// Returns true when orders were recorded (the lists on screen are out of date); raises Abort after a
// message that ends the remittance, Error (or DatabaseError) for any other failure.
bool geraRemessa(const AmbienteRemessa& ambiente, PaginaRemessa pagina, const PedidosDaTela& pedidos);

// Fills the scratch list of ticked orders with the ticked rows of the list and counts them.
int marcaPedidosSelecionados(const RowCacheModel& lista);
