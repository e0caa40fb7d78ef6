#include "demodatasteps.h"
#include "demodatawriter.h"

#include <iterator>

namespace hostdb::demo {
namespace {

struct Family {
    const char* name;
    const char* groups[3]; // null where the family has fewer
    const char* products[6];
};

const Family families[] = {
    {"Bovinos",
     {"Cortes Nobres", "Cortes de Segunda", "Miúdos Bovinos"},
     {"Picanha Bovina", "Alcatra Bovina", "Contrafilé Bovino", "Acém Bovino", "Fraldinha Bovina",
      "Costela Bovina"}},
    {"Suínos",
     {"Cortes Suínos", "Defumados", nullptr},
     {"Lombo Suíno", "Pernil Suíno", "Costelinha Suína", "Bisteca Suína", "Panceta Suína",
      "Toucinho Defumado"}},
    {"Aves",
     {"Frango Inteiro", "Cortes de Frango", "Miúdos de Frango"},
     {"Frango Inteiro Congelado", "Coxa e Sobrecoxa de Frango", "Peito de Frango", "Asa de Frango",
      "Coração de Frango", "Filé de Peito de Frango"}},
    {"Laticínios",
     {"Queijos", "Leites e Iogurtes", "Manteigas"},
     {"Queijo Muçarela", "Queijo Minas Frescal", "Requeijão Cremoso", "Manteiga com Sal", "Iogurte Natural",
      "Leite Integral UHT"}},
    {"Embutidos",
     {"Linguiças", "Frios Fatiados", nullptr},
     {"Linguiça Toscana", "Linguiça Calabresa", "Salsicha Hot Dog", "Presunto Cozido", "Mortadela Bologna",
      "Salame Italiano"}},
    {"Congelados",
     {"Polpas e Açaí", "Pratos Prontos", "Salgados"},
     {"Açaí na Tigela", "Pão de Queijo", "Lasanha à Bolonhesa", "Hambúrguer Bovino", "Polpa de Cupuaçu",
      "Coxinha de Frango"}},
    {"Mercearia",
     {"Grãos", "Farináceos", "Óleos e Açúcar"},
     {"Arroz Tipo 1", "Feijão Carioca", "Farinha de Mandioca", "Açúcar Cristal", "Café Torrado e Moído",
      "Óleo de Soja"}},
    {"Bebidas",
     {"Refrigerantes", "Sucos e Chás", "Águas"},
     {"Refrigerante de Guaraná", "Água Mineral sem Gás", "Suco de Caju", "Chá Mate", "Água de Coco",
      "Cerveja Pilsen"}},
};
// A family whose only group is inactive: the initial load lists active groups only.
const char* const retiredFamily = "Descontinuados";
const char* const retiredGroup = "Linha Antiga";

const char* const brands[] = {"Sabor do Campo", "Bom Gosto",  "Pantaneira",
                              "Três Marias",    "Da Fazenda", "Nossa Terra"};

// Every combination of weight unit, unit of measure and net weight that the order lists compute with.
struct Measure {
    const char* weightUnit; // CODIGO_UNIDADE_PESO
    const char* unit;       // CODIGO_UNIDADE_MEDIDA
    bool netWeightKnown;
};
const Measure measures[] = {
    {"KG", "KG", true},    {nullptr, "KG", true}, {"KG", "UN", true},     {nullptr, "UN", true},
    {nullptr, "CX", true}, {"KG", "CX", false},   {nullptr, "UN", false}, {nullptr, "KG", false},
};

int groupCount(const Family& family) {
    int count = 0;
    while (count < int(std::size(family.groups)) && family.groups[count])
        ++count;
    return count;
}

void writeFamilies(Context& context) {
    TableWriter familia(context.db, QStringLiteral("ZORVA_MAT.FAMILIA"), {"CODIGO_FAMILIA", "DESCRICAO"});
    TableWriter grupo(context.db, QStringLiteral("ZORVA_MAT.GRUPO"),
                      {"CODIGO_FAMILIA", "CODIGO_GRUPO", "DESCRICAO", "ATIVO"});
    int code = 0;
    for (const Family& family : families) {
        familia.add({++code, text(family.name)});
        for (int group = 1; group <= groupCount(family); ++group)
            grupo.add({code, group, text(family.groups[group - 1]), 1});
    }
    familia.add({++code, text(retiredFamily)});
    grupo.add({code, 1, text(retiredGroup), 0});
    familia.finish();
    grupo.finish();
}

QString packing(const Measure& measure, int grams) {
    if (qstrcmp(measure.unit, "KG") == 0)
        return QStringLiteral("kg");
    const QString weight = grams < 1000
                               ? QStringLiteral("%1 g").arg(grams)
                               : QString::number(grams / 1000.0).replace(u'.', u',') + QStringLiteral(" kg");
    return qstrcmp(measure.unit, "CX") == 0 ? QStringLiteral("cx ") + weight : weight;
}

} // namespace

std::vector<Product> writeProducts(Context& context, int count) {
    writeFamilies(context);
    DemoRandom& random = context.random;
    TableWriter material(context.db, QStringLiteral("ZORVA_MAT.MATERIAL"),
                         {"CODIGO_MATERIAL", "CODIGO_FAMILIA", "CODIGO_GRUPO", "DESCRICAO"});
    TableWriter produto(context.db, QStringLiteral("ZORVA_VEN.PRODUTO"),
                        {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "SEQUENCIAL_LINHA", "DESCRICAO",
                         "QUANTIDADE_CAIXA", "PESO_BRUTO", "PESO_LIQUIDO", "SITUACAO", "CODIGO_UNIDADE_PESO",
                         "CODIGO_UNIDADE_MEDIDA", "TIPO_CLASSIFICACAO", "CODIGO_MATERIAL",
                         "UNIDADE_MEDIDA_INDEA", "PRECO_VENDA", "ID_INTEGRACAO_RAVEX"});
    std::vector<Product> products(count);
    for (int code = 1; code <= count; ++code) {
        // The first products take every measure in turn, so that even a small database has them all.
        const int measureIndex =
            code <= int(std::size(measures)) ? code - 1 : random.weighted({25, 15, 15, 15, 15, 5, 5, 5});
        const Measure& measure = measures[measureIndex];
        const int familyCode = random.between(1, int(std::size(families)));
        const Family& family = families[familyCode - 1];
        const int group = random.between(1, groupCount(family));
        const bool byWeight = qstrcmp(measure.unit, "KG") == 0;
        const bool inBoxes = qstrcmp(measure.unit, "CX") == 0;
        const int grams = byWeight  ? 1000
                          : inBoxes ? random.between(4, 24) * 1000
                                    : random.between(1, 10) * 250;
        const int priceCents = byWeight  ? random.between(890, 8990)
                               : inBoxes ? random.between(4000, 40000)
                                         : random.between(250, 4000);
        const QString name = QString::fromUtf8(random.pick(family.products));
        const QString description =
            name + u' ' + QString::fromUtf8(random.pick(brands)) + u' ' + packing(measure, grams);
        material.add({code, familyCode, group, name});
        const int classification = random.weighted({25, 50, 25});
        produto.add({code, QStringLiteral("%1%2").arg(familyCode).arg(code, 5, 10, QLatin1Char('0')),
                     QStringLiteral("L%1").arg(familyCode, 2, 10, QLatin1Char('0')), description,
                     byWeight  ? random.between(10, 30)
                     : inBoxes ? 1
                               : random.between(6, 24),
                     measure.netWeightKnown || random.chance(80) ? decimal(grams * 105 / 100, 3) : QVariant(),
                     measure.netWeightKnown ? decimal(grams, 3) : QVariant(), random.chance(95) ? 0 : 1,
                     text(measure.weightUnit), text(measure.unit),
                     classification == 0   ? QVariant(QStringLiteral("CCO"))
                     : classification == 1 ? QVariant(QStringLiteral("PAD"))
                                           : QVariant(),
                     code, text(measure.unit), decimal(priceCents, 2), QVariant()});
        products[code - 1] = {byWeight, measure.netWeightKnown, grams, priceCents};
    }
    material.finish();
    produto.finish();
    return products;
}

} // namespace hostdb::demo
