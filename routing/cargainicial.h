#pragma once

#include "consultaremessa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Progress;
class RowCacheModel;
class SqlDialect;
class TDatabase;

// The initial load: the router's master data (product families and groups, vehicles, customers) written
// once into the export directory, or, for Ravex, the vehicles sent one by one to the trip monitoring.

// Every active group with its family, by family and group: CODIGO_GRUPO, GRUPO, CODIGO_FAMILIA, FAMILIA and
// SELECIONADO. The same for every company.
QString sqlProdutosCargaInicial();
// Every active vehicle with its optional model, owner and denomination: CODIGO, NUMERO_PLACA, UF_PLACA,
// MODELO, PROPRIETARIO, DENOMINACAO, ID_INTEGRACAO_RAVEX and SELECIONADO, by code.
QString sqlVeiculosCargaInicial();
// The customers of :CODIGO_EMPRESA's orders not cancelled whose billing date (filter "F") or issue date
// (any other filter) lies in :DATA_INICIAL to :DATA_FINAL (whole days), one row for each of their delivery
// places (or their own address when they have none), with the columns of REMESSA_CLIENTE, by name.
// Customers in the state "EX" or in none are left out.
QString sqlClientesCargaInicial(const SqlDialect& dialect);
// The same customers as the writers read them.
ConsultaRemessa qryCargaInicialCliente(const SqlDialect& dialect);

// Which tabs of the page a layout shows.
struct AbasCargaInicial {
    bool produtos = true;
    bool veiculos = true;
    bool clientes = true;
};
AbasCargaInicial abasCargaInicial(int leiaute);

// Marks (modo 1), unmarks (0) or inverts (2) the rows of the list, in the order given (the grid's), with
// the progress panel following row by row. A failure is shown as "Ocorreu o seguinte erro: " and its text;
// the panel is hidden on every path.
void marcaRegistros(RowCacheModel& lista, const QList<int>& linhas, int modo, Progress& progresso);

// The scratch rows of the marked records: families under key 3 and groups under key 4, vehicle codes under
// key 2. Each returns how many records are marked (0 for a closed list).
int preencheProdutosMarcados(const RowCacheModel& produtos);
int preencheVeiculosMarcados(const RowCacheModel& veiculos);

// What a "Gerar Carga" takes from the screen.
struct AmbienteCargaInicial {
    TDatabase& database;
    Progress& progresso;
    QString titulo; // the screen's caption, heading its questions
    int codigoEmpresa = 0;
    int leiaute = 0;
    QString diretorio; // CAMINHO_GRAVACAO_ARQUIVO_EXP of the routing parameters
};

// The period the customer list was loaded with.
struct PeriodoClientes {
    QDate inicial;
    QDate final;
};

// Opens the customer list (the statement of sqlClientesCargaInicial) of the company for the period, the
// progress panel up while the list is read.
void abreClientesCargaInicial(RowCacheModel& clientes, int codigoEmpresa, const PeriodoClientes& periodo,
                              Progress& progresso);

// Each run asks first where the operator must confirm, shows the progress panel and hides it on every path,
// and writes its file as a batch of its own: placed whole, beside any file of the same name, or not at all.
// A writer's failure is shown and stops the run with Abort. Each returns where its file was placed (empty
// when none was).

// Products: the marked groups' products, to REMESSA_PRODUTO (Roadnet's variant for layout 5). The current
// product stays current.
QString geraCargaProdutos(const AmbienteCargaInicial& ambiente, RowCacheModel& produtos);
// Vehicles: the marked vehicles to REMESSA_VEICULO; for Ravex each marked vehicle, with it current, goes to
// `enviaMonitoramento` with its code, and the list is read again (also after a failure) so that the new ids
// show and the marks are gone. The current vehicle stays current, found again by its code.
QString geraCargaVeiculos(const AmbienteCargaInicial& ambiente, RowCacheModel& veiculos,
                          const std::function<void(const QString& codigoEquipamento)>& enviaMonitoramento);
// Customers: every customer of the period the list was loaded with, to REMESSA_CLIENTE (Roadnet's variant
// for layout 5). No question: nothing is chosen.
QString geraCargaClientes(const AmbienteCargaInicial& ambiente, const PeriodoClientes& periodo);
