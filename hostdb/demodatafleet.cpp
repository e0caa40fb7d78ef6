#include "demodatasteps.h"
#include "demodatawriter.h"

#include <QSet>
#include <iterator>

namespace hostdb::demo {
namespace {

constexpr int vehicles = 48;

const char* const models[] = {"Volkswagen Delivery 11.180",
                              "Mercedes-Benz Accelo 1016",
                              "Volvo FH 540",
                              "Fiat Fiorino Furgão",
                              "Iveco Daily 35-150",
                              "Scania R 450",
                              "Ford Cargo 1719",
                              "Renault Master Furgão"};
const char* const denominations[] = {"Caminhão Baú Refrigerado",
                                     "Carreta Frigorífica",
                                     "Utilitário",
                                     "Caminhão Toco",
                                     "Caminhão Truck",
                                     "VUC"};

struct FleetType {
    const char* name;
    int cubicMetres;
    int kilograms;
};
const FleetType fleetTypes[] = {
    {"Utilitário leve", 3, 650},      {"VUC refrigerado", 18, 3500},      {"Toco refrigerado", 30, 6000},
    {"Truck refrigerado", 45, 12000}, {"Carreta frigorífica", 90, 27000},
};

// Owners: the company's own fleet, carriers (the Visilog import finds the carrier by the owner's
// document), an independent driver and an owner without a document.
enum class Document { Company, Cnpj, Cpf, None };
struct Owner {
    const char* name;
    Document document;
    qint64 documentBase;
    bool carrier;
};
const Owner owners[] = {
    {"Zorva Alimentos Ltda - Frota Própria", Document::Company, 0, false},
    {"Transportes Araújo & Filhos Ltda", Document::Cnpj, 45876321, true},
    {"Rápido Pantaneiro Transportes S/A", Document::Cnpj, 20554187, true},
    {"Transportadora São Cristóvão Ltda", Document::Cnpj, 33109876, true},
    {"Logística Três Fronteiras Ltda", Document::Cnpj, 9876543, true},
    {"Sebastião Gonçalves Leão", Document::Cpf, 123456789, false},
    {"Agregado sem cadastro fiscal", Document::None, 0, false},
};

// The first two are the toll types of the routing parameters.
const std::pair<const char*, QVariant> expenseTypes[] = {
    {"Pedágio", 1}, {"Vale-pedágio", 0}, {"Combustível", 1}, {"Alimentação", 0}, {"Hospedagem", QVariant()}};

const char* const plateStates[] = {"MT", "MT", "MT", "MS", "GO", "SP"};
const char* const wheelTypes[] = {"02", "03", "05", "06"};

QVariant ownerDocument(const Owner& owner) {
    switch (owner.document) {
    case Document::Company:
        return companyCgc(1);
    case Document::Cnpj:
        return formattedCnpj(owner.documentBase, 1);
    case Document::Cpf:
        return formattedCpf(owner.documentBase);
    case Document::None:
        break;
    }
    return {};
}

QString letters(DemoRandom& random, int count) {
    QString result;
    for (int i = 0; i < count; ++i)
        result += QChar(u'A' + random.below(26));
    return result;
}

// The fleet has every spelling of a plate: old style with a hyphen or a blank, and Mercosul.
QString plate(DemoRandom& random, int style) {
    QString result = letters(random, 3);
    if (style == 2) {
        result += QString::number(random.below(10));
        result += letters(random, 1);
        result += QStringLiteral("%1").arg(random.below(100), 2, 10, QLatin1Char('0'));
        return result;
    }
    result += style == 0 ? u'-' : u' ';
    result += QString::number(random.between(1000, 9999));
    return result;
}

void writeCatalogues(Context& context) {
    TableWriter modelo(context.db, QStringLiteral("ZORVA_FRO.MODELO"), {"CODIGO_MODELO", "DESCRICAO"});
    qint64 id = 0;
    for (const char* name : models)
        modelo.add({++id, text(name)});
    modelo.finish();
    TableWriter denominacao(context.db, QStringLiteral("ZORVA_FRO.DENOMINACAO"),
                            {"CODIGO_DENOMINACAO", "DESCRICAO"});
    id = 0;
    for (const char* name : denominations)
        denominacao.add({++id, text(name)});
    denominacao.finish();
    TableWriter tipoFrota(
        context.db, QStringLiteral("ZORVA_FRO.TIPO_FROTA"),
        {"CODIGO_TIPO", "DESCRICAO", "CAPACIDADE_M3", "CAPACIDADE_KG", "ID_INTEGRACAO_RAVEX"});
    id = 0;
    for (const FleetType& type : fleetTypes)
        tipoFrota.add({++id, text(type.name), type.cubicMetres, type.kilograms, QVariant()});
    tipoFrota.finish();
    TableWriter tipoDespesa(
        context.db, QStringLiteral("ZORVA_FRO.TIPO_DESPESA"),
        {"SEQUENCIAL_TIPO_DESPESA", "DESCRICAO", "ID_GRUPO_DESPESA", "NECESSITA_APROVACAO"});
    id = 0;
    for (const auto& [name, approval] : expenseTypes) {
        ++id;
        tipoDespesa.add({id, text(name), id <= tollApproved ? 10 : 10 * id, approval});
    }
    tipoDespesa.finish();
}

void writeOwnersAndCarriers(Context& context) {
    TableWriter proprietario(context.db, QStringLiteral("ZORVA_FRO.PROPRIETARIO"),
                             {"CODIGO_PROPRIETARIO", "DESCRICAO", "CNPJ_CPF", "ID_INTEGRACAO_RAVEX"});
    TableWriter entidade(context.db, QStringLiteral("ZORVA_VEN.ENTIDADE"),
                         {"ID_ENTIDADE", "NOME", "CPF_CNPJ", "TELEFONE", "FAX"});
    TableWriter transportadora(context.db, QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
                               {"SEQUENCIAL_TRANSPORTADORA", "ID_ENTIDADE"});
    qint64 id = 0;
    qint64 carrier = 0;
    for (const Owner& owner : owners) {
        proprietario.add({++id, text(owner.name), ownerDocument(owner), QVariant()});
        if (owner.carrier) {
            ++carrier;
            entidade.add({carrierEntities + carrier, text(owner.name), ownerDocument(owner),
                          QStringLiteral("(65) 3686-%1").arg(1000 + carrier), QVariant()});
            transportadora.add({carrier, carrierEntities + carrier});
        }
    }
    proprietario.finish();
    entidade.finish();
    transportadora.finish();
}

} // namespace

int writeFleet(Context& context) {
    writeCatalogues(context);
    writeOwnersAndCarriers(context);
    DemoRandom& random = context.random;
    TableWriter bem(context.db, QStringLiteral("ZORVA_FIS.BEM"), {"ID_BEM", "DESCRICAO"});
    TableWriter equipamento(context.db, QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
                            {"CODIGO_EQUIPAMENTO", "NUMERO_PLACA", "UF_PLACA", "ATIVO_INATIVO",
                             "CODIGO_MODELO", "CODIGO_PROPRIETARIO", "CODIGO_DENOMINACAO", "CODIGO_TIPO",
                             "ID_BEM", "CAPACIDADE_CARGA", "CAPACIDADE_M3", "TARA_KG", "NUMERO_PATRIMONIO",
                             "TIPO_RODADO", "ID_INTEGRACAO_RAVEX"});
    QSet<QString> plates;
    for (int code = 1; code <= vehicles; ++code) {
        QString number;
        do
            number = plate(random, code % 3);
        while (plates.contains(number));
        plates.insert(number);
        const int type = random.between(1, int(std::size(fleetTypes)));
        const FleetType& fleetType = fleetTypes[type - 1];
        const bool asset = random.chance(60);
        if (asset)
            bem.add({code, QStringLiteral("Veículo %1").arg(number)});
        equipamento.add(
            {code, number, text(random.pick(plateStates)),
             random.chance(85) ? QStringLiteral("A") : QStringLiteral("I"),
             random.chance(90) ? QVariant(random.between(1, int(std::size(models)))) : QVariant(),
             random.chance(90) ? QVariant(random.between(1, int(std::size(owners)))) : QVariant(),
             random.chance(90) ? QVariant(random.between(1, int(std::size(denominations)))) : QVariant(),
             type, asset ? QVariant(code) : QVariant(), fleetType.kilograms * random.between(90, 100) / 100,
             decimal(fleetType.cubicMetres * 100 + random.between(0, 99), 2),
             fleetType.kilograms / 2 + random.between(0, 999),
             QStringLiteral("FR-%1").arg(code, 3, 10, QLatin1Char('0')), text(random.pick(wheelTypes)),
             QVariant()});
    }
    bem.finish();
    equipamento.finish();
    return vehicles;
}

} // namespace hostdb::demo
