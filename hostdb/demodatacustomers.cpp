#include "demodatasteps.h"
#include "demodatawriter.h"

#include <iterator>

namespace hostdb::demo {
namespace {

const std::pair<const char*, const char*> states[] = {
    {"AC", "Acre"},
    {"AL", "Alagoas"},
    {"AP", "Amapá"},
    {"AM", "Amazonas"},
    {"BA", "Bahia"},
    {"CE", "Ceará"},
    {"DF", "Distrito Federal"},
    {"ES", "Espírito Santo"},
    {"GO", "Goiás"},
    {"MA", "Maranhão"},
    {"MT", "Mato Grosso"},
    {"MS", "Mato Grosso do Sul"},
    {"MG", "Minas Gerais"},
    {"PA", "Pará"},
    {"PB", "Paraíba"},
    {"PR", "Paraná"},
    {"PE", "Pernambuco"},
    {"PI", "Piauí"},
    {"RJ", "Rio de Janeiro"},
    {"RN", "Rio Grande do Norte"},
    {"RS", "Rio Grande do Sul"},
    {"RO", "Rondônia"},
    {"RR", "Roraima"},
    {"SC", "Santa Catarina"},
    {"SP", "São Paulo"},
    {"SE", "Sergipe"},
    {"TO", "Tocantins"},
    {"EX", "Exterior"},
};

struct City {
    const char* name;
    const char* uf;
    const char* ibge;
    const char* cepPrefix; // null abroad
    int areaCode;          // 0 abroad
    int latitude;          // millionths of a degree
    int longitude;
};

// Abroad the registry has no municipality: invoices use the code 9999999.
const City cities[] = {
    {"Cuiabá", "MT", "5103403", "78005", 65, -15601400, -56097900},
    {"Várzea Grande", "MT", "5108402", "78110", 65, -15645800, -56132500},
    {"Rondonópolis", "MT", "5107602", "78700", 66, -16467300, -54637200},
    {"Sinop", "MT", "5107909", "78550", 66, -11860400, -55509100},
    {"São Paulo", "SP", "3550308", "01310", 11, -23550500, -46633300},
    {"Campinas", "SP", "3509502", "13010", 19, -22905600, -47060800},
    {"Ribeirão Preto", "SP", "3543402", "14010", 16, -21177500, -47810300},
    {"São José do Rio Preto", "SP", "3549805", "15015", 17, -20811300, -49375800},
    {"São João da Boa Vista", "SP", "3549102", "13870", 19, -21970700, -46794400},
    {"Goiânia", "GO", "5208707", "74003", 62, -16686900, -49264800},
    {"Anápolis", "GO", "5201108", "75020", 62, -16328500, -48953400},
    {"Brasília", "DF", "5300108", "70040", 61, -15793900, -47882800},
    {"Belo Horizonte", "MG", "3106200", "30130", 31, -19916700, -43934500},
    {"Uberlândia", "MG", "3170206", "38400", 34, -18918600, -48277200},
    {"São João del Rei", "MG", "3162500", "36300", 32, -21135600, -44261700},
    {"Curitiba", "PR", "4106902", "80010", 41, -25428400, -49273300},
    {"Maringá", "PR", "4115200", "87013", 44, -23421000, -51933100},
    {"Florianópolis", "SC", "4205407", "88010", 48, -27595400, -48548000},
    {"Chapecó", "SC", "4204202", "89801", 49, -27100400, -52615200},
    {"Porto Alegre", "RS", "4314902", "90010", 51, -30034600, -51217700},
    {"Caxias do Sul", "RS", "4305108", "95020", 54, -29167800, -51179400},
    {"Campo Grande", "MS", "5002704", "79002", 67, -20469700, -54620100},
    {"Dourados", "MS", "5003702", "79800", 67, -22221100, -54805600},
    {"Rio de Janeiro", "RJ", "3304557", "20040", 21, -22906800, -43172900},
    {"Niterói", "RJ", "3303302", "24020", 21, -22883200, -43103400},
    {"Salvador", "BA", "2927408", "40020", 71, -12971400, -38501400},
    {"Feira de Santana", "BA", "2910800", "44001", 75, -12266400, -38966300},
    {"Recife", "PE", "2611606", "50030", 81, -8047600, -34877000},
    {"Belém", "PA", "1501402", "66010", 91, -1455800, -48490200},
    {"Manaus", "AM", "1302603", "69005", 92, -3119000, -60021700},
    {"Açailândia", "MA", "2100055", "65930", 99, -4947100, -47500400},
    {"São Luís", "MA", "2111300", "65010", 98, -2530700, -44306800},
    {"Fortaleza", "CE", "2304400", "60025", 85, -3731900, -38526700},
    {"Vitória", "ES", "3205309", "29010", 27, -20315500, -40312800},
};
const City abroad[] = {
    {"Asunción", "EX", "9999999", nullptr, 0, -25263700, -57575900},
    {"Santa Cruz de la Sierra", "EX", "9999999", nullptr, 0, -17783300, -63182100},
};

// Some streets are longer than the 50 characters of the routers' address fields.
const char* const streets[] = {
    "Rua São Sebastião",
    "Avenida Getúlio Vargas",
    "Rua Barão de Melgaço",
    "Avenida Historiador Rubens de Mendonça",
    "Rua Dom Aquino",
    "Travessa João Gonçalves",
    "Rua Coronel Escolástico",
    "Avenida Fernando Corrêa da Costa",
    "Rua das Acácias",
    "Alameda dos Ipês",
    "Rua Açaí",
    "Rua 13 de Junho",
    "Rodovia BR-163, Km 507",
    "Avenida Presidente Juscelino Kubitschek de Oliveira, Quadra 12 Lote 4",
    "Rua Desembargador Antônio Quirino de Araújo Sobrinho, Conjunto Residencial",
    "Estrada Municipal Ribeirão do Lipa, Chácara Nossa Senhora Aparecida",
    "Avenida Governador Jayme Veríssimo de Campos, Galpão 3 - Distrito Industrial",
    "Rua Professora Maria Conceição Gonçalves Magalhães, esquina com a Rua 7",
};
const char* const districts[] = {
    "Centro",        "Jardim Aclimação", "Vila Açaí",  "Bosque da Saúde",     "Jardim das Américas",
    "Porto",         "Coxipó da Ponte",  "Santa Rosa", "Boa Esperança",       "Ribeirão do Lipa",
    "Jardim Itália", "Lixeira",          "Goiabeiras", "Distrito Industrial", "Consil",
};
const char* const businesses[] = {
    "Supermercado", "Mercado",  "Açougue",   "Padaria",    "Empório",      "Restaurante", "Distribuidora",
    "Comercial",    "Atacadão", "Mercearia", "Lanchonete", "Churrascaria", "Frigorífico", "Hortifrúti",
};
const char* const businessNames[] = {
    "São João",    "São Jorge",        "Açaí do Norte",  "Ribeirão",        "Irmãos Gonçalves",
    "Bom Preço",   "Conceição",        "Três Corações",  "Estrela D'Oeste", "Nossa Senhora Aparecida",
    "Dom Bosco",   "Boa Vista",        "Família Araújo", "Pantanal",        "Cerrado",
    "Sabor & Cia", "Céu Azul",         "Guaraná",        "Piauí",           "Maranhão",
    "União",       "Coração de Maria",
};
const char* const companySuffixes[] = {" Ltda", " ME", " EIRELI", " S/A", " Ltda - EPP"};
const char* const firstNames[] = {
    "João",    "José", "Maria",   "Ana",      "Antônio",  "Luíza", "Sebastião", "Conceição",
    "Gonçalo", "Inês", "Cláudio", "Patrícia", "Benedito", "Zélia", "Joaquim",   "Lúcia",
};
const char* const lastNames[] = {
    "da Silva", "Gonçalves", "Araújo", "Magalhães", "Simões",   "Conceição", "Brandão", "Ribeiro",
    "Assunção", "Guimarães", "Falcão", "Leão",      "Pinheiro", "Camargo",   "Nóbrega", "D'Ávila",
};

const char* const regions[] = {"Grande Cuiabá", "Interior de Mato Grosso", "Interior Paulista",
                               "Região Sul",    "Nordeste e Norte",        "Centro-Oeste"};
const std::pair<const char*, const char*> representativeNames[] = {
    {"CONCEIÇÃO REPRESENTAÇÕES LTDA", "Conceição Rep."},
    {"João Gonçalves Representação Comercial", "João Gonçalves"},
    {"Araújo & Simões Representações Ltda", "Araújo & Simões"},
    {"Pantanal Vendas e Representações Ltda", "Pantanal Vendas"},
    {"Maria Aparecida Brandão ME", "Cida Brandão"},
    {"Ribeirão Representações Comerciais S/A", "Ribeirão Rep."},
    {"Benedito Falcão", "Benedito"},
    {"Guimarães Distribuição e Representação", "Guimarães"},
    {"Leão Representações Ltda", "Leão Rep."},
    {"Três Corações Comércio e Representação", "Três Corações"},
    {"Zélia Nóbrega Representante", "Zélia"},
    {"Cerrado Representações Ltda", "Cerrado Rep."},
};
static_assert(std::size(representativeNames) == representatives);
const char* const customerTypes[] = {"Supermercado", "Restaurante", "Açougue",
                                     "Padaria",      "Atacadista",  "Consumidor Final"};
// A code longer than the routers' five-character channel field.
const std::pair<const char*, const char*> registrationTypes[] = {
    {"VAREJ", "Varejo"}, {"ATACA", "Atacado"}, {"FOOD", "Food Service"}, {"CONSUMIDOR", "Consumidor final"}};

// Drawn one name after the other, so that a seed always gives the same name.
QString personName(DemoRandom& random, int surnames) {
    QString name = QString::fromUtf8(random.pick(firstNames));
    for (int i = 0; i < surnames; ++i) {
        name += u' ';
        name += QString::fromUtf8(random.pick(lastNames));
    }
    return name;
}

struct Party {
    bool person;
    QString name, tradeName, document, registration;
};

// A company or a person, with its tax number and state registration; nobody abroad has either.
Party randomParty(DemoRandom& random, bool isAbroad) {
    Party party{!isAbroad && random.chance(20), {}, {}, {}, {}};
    const QString business = QString::fromUtf8(random.pick(businesses));
    if (party.person) {
        party.name = personName(random, 2);
        if (random.chance(50))
            party.tradeName = business + u' ' + party.name.section(u' ', 0, 0);
        party.document = formattedCpf(qint64(random.next() % 1000000000));
        if (random.chance(70))
            party.registration = QStringLiteral("ISENTO");
        return party;
    }
    party.tradeName = business + u' ' + QString::fromUtf8(random.pick(businessNames));
    party.name = party.tradeName + QString::fromUtf8(random.pick(companySuffixes));
    if (random.chance(10))
        party.tradeName.clear();
    if (isAbroad)
        return party;
    const qint64 root = qint64(random.next() % 100000000);
    party.document = formattedCnpj(root, random.between(1, 3));
    const int ie = random.between(100000000, 999999999);
    party.registration = random.chance(50) ? QString::number(ie)
                                           : QStringLiteral("%1.%2.%3-%4")
                                                 .arg(ie / 10000000)
                                                 .arg(ie / 10000 % 1000, 3, 10, QLatin1Char('0'))
                                                 .arg(ie / 10 % 1000, 3, 10, QLatin1Char('0'))
                                                 .arg(ie % 10);
    return party;
}

QVariant orNull(const QString& value) {
    return value.isEmpty() ? QVariant() : QVariant(value);
}

QString coordinate(int millionths) {
    const int magnitude = qAbs(millionths);
    return QStringLiteral("%1%2.%3")
        .arg(millionths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 1000000)
        .arg(magnitude % 1000000, 6, 10, QLatin1Char('0'));
}

// Postal codes come written in every way the forms accept.
QVariant postalCode(DemoRandom& random, const City& city) {
    if (!city.cepPrefix)
        return {};
    const QString prefix = QString::fromUtf8(city.cepPrefix);
    const QString suffix = QStringLiteral("%1").arg(random.below(1000), 3, 10, QLatin1Char('0'));
    switch (random.below(3)) {
    case 0:
        return QStringLiteral("%1.%2-%3").arg(prefix.left(2), prefix.mid(2), suffix);
    case 1:
        return prefix + u'-' + suffix;
    default:
        return prefix + suffix;
    }
}

QVariant telephone(DemoRandom& random, const City& city) {
    if (random.chance(5))
        return {};
    if (!city.areaCode)
        return QStringLiteral("+595 21 %1 %2").arg(random.between(400, 699)).arg(random.between(100, 999));
    if (random.chance(30))
        return QStringLiteral("(%1) 9%2-%3")
            .arg(city.areaCode)
            .arg(random.between(8000, 9999))
            .arg(random.between(1000, 9999));
    return QStringLiteral("(%1) 3%2-%3")
        .arg(city.areaCode)
        .arg(random.between(100, 999))
        .arg(random.between(1000, 9999));
}

struct Address {
    const City* city;
    QVariant street, number, district, cep, latitude, longitude;
};

Address randomAddress(DemoRandom& random, bool isAbroad) {
    const City& city = isAbroad ? random.pick(abroad) : random.pick(cities);
    Address address{&city, text(random.pick(streets)), {}, {}, postalCode(random, city), {}, {}};
    const int numbering = random.weighted({80, 15, 5});
    if (numbering == 0)
        address.number = QString::number(random.between(1, 4999));
    else if (numbering == 2)
        address.number = QStringLiteral("S/N");
    if (random.chance(95))
        address.district = text(random.pick(districts));
    if (random.chance(85)) {
        address.latitude = coordinate(city.latitude + random.between(-40000, 40000));
        address.longitude = coordinate(city.longitude + random.between(-40000, 40000));
    }
    return address;
}

void writeGeography(Context& context) {
    TableWriter estado(context.db, QStringLiteral("ZORVA_MAT.ESTADO"), {"UF", "NOME"});
    for (const auto& [uf, name] : states)
        estado.add({text(uf), text(name)});
    estado.finish();
    TableWriter cidade(context.db, QStringLiteral("ZORVA_FIN.CIDADE"),
                       {"CODIGO_MUNICIPIO_IBGE", "UF", "DESCRICAO"});
    for (const City& city : cities)
        cidade.add({text(city.ibge), text(city.uf), text(city.name)});
    cidade.add({QStringLiteral("9999999"), QStringLiteral("EX"), QStringLiteral("EXTERIOR")});
    cidade.finish();
}

void writeSalesStructure(Context& context) {
    TableWriter regiao(context.db, QStringLiteral("ZORVA_FIN.REGIAO_VENDA"),
                       {"SEQUENCIAL_REGIAO_VENDA", "NOME"});
    qint64 id = 0;
    for (const char* name : regions)
        regiao.add({++id, text(name)});
    regiao.finish();
    TableWriter representante(context.db, QStringLiteral("ZORVA_FIN.REPRESENTANTE"),
                              {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL", "NOME_FANTAZIA"});
    id = 0;
    for (const auto& [name, tradeName] : representativeNames)
        representante.add({++id, text(name), text(tradeName)});
    representante.finish();
    TableWriter tipoCliente(context.db, QStringLiteral("ZORVA_FIN.TIPO_CLIENTE"),
                            {"SEQUENCIAL_TIPO_CLIENTE", "DESCRICAO", "ID_INTEGRACAO_RAVEX"});
    id = 0;
    for (const char* name : customerTypes)
        tipoCliente.add({++id, text(name), QVariant()});
    tipoCliente.finish();
    TableWriter tipoCadastro(context.db, QStringLiteral("ZORVA_FIN.TIPO_CADASTRO"),
                             {"ID_TIPO_CADASTRO", "CODIGO", "DESCRICAO"});
    id = 0;
    for (const auto& [code, name] : registrationTypes)
        tipoCadastro.add({++id, text(code), text(name)});
    tipoCadastro.finish();
}

} // namespace

std::vector<Customer> writeCustomers(Context& context, int count) {
    writeGeography(context);
    writeSalesStructure(context);
    DemoRandom& random = context.random;
    TableWriter cliente(context.db, QStringLiteral("ZORVA_FIN.CLIENTE"),
                        {"CODIGO_CLIENTE",
                         "RAZAO_SOCIAL",
                         "NOME_FANTAZIA",
                         "ENDERECO",
                         "NUMERO",
                         "BAIRRO",
                         "CIDADE",
                         "UF",
                         "CEP",
                         "CGC",
                         "TIPO_PESSOA",
                         "INSCRICAO_ESTADUAL",
                         "E_MAIL",
                         "CONTATO",
                         "SITUACAO",
                         "LATITUDE",
                         "LONGITUDE",
                         "ID_ENTIDADE",
                         "SEQUENCIAL_TIPO_CLIENTE",
                         "SEQUENCIAL_REGIAO_VENDA",
                         "ID_TIPO_CADASTRO",
                         "ID_INTEGRACAO_RAVEX"});
    TableWriter entidade(context.db, QStringLiteral("ZORVA_VEN.ENTIDADE"),
                         {"ID_ENTIDADE", "NOME", "CPF_CNPJ", "TELEFONE", "FAX"});
    TableWriter localEntrega(context.db, QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA"),
                             {"SEQUENCIAL_LOCAL_ENTREGA", "CODIGO_CLIENTE", "ENDERECO", "NUMERO", "BAIRRO",
                              "CIDADE", "UF", "CEP", "LATITUDE", "LONGITUDE"});
    std::vector<Customer> customers(count);
    qint64 location = 0;
    for (int code = 1; code <= count; ++code) {
        const bool isAbroad = random.chance(2);
        const Party party = randomParty(random, isAbroad);
        const Address address = randomAddress(random, isAbroad);
        cliente.add(
            {code,
             party.name,
             orNull(party.tradeName),
             address.street,
             address.number,
             address.district,
             text(address.city->name),
             text(address.city->uf),
             address.cep,
             orNull(party.document),
             party.person ? QStringLiteral("F") : QStringLiteral("J"),
             orNull(party.registration),
             random.chance(70) ? QVariant(QStringLiteral("compras.%1@cliente-demo.com.br").arg(code))
                               : QVariant(),
             random.chance(60) ? QVariant(personName(random, 1)) : QVariant(),
             random.chance(95) ? QStringLiteral("A") : QStringLiteral("I"),
             address.latitude,
             address.longitude,
             customerEntities + code,
             random.between(1, int(std::size(customerTypes))),
             random.chance(90) ? QVariant(random.between(1, int(std::size(regions)))) : QVariant(),
             random.chance(85) ? QVariant(random.between(1, int(std::size(registrationTypes)))) : QVariant(),
             QVariant()});
        entidade.add({customerEntities + code, party.name, orNull(party.document),
                      telephone(random, *address.city),
                      random.chance(10) ? telephone(random, *address.city) : QVariant()});
        const int locations = random.weighted({75, 15, 7, 3});
        for (int i = 0; i < locations; ++i) {
            const Address place = randomAddress(random, isAbroad);
            localEntrega.add({++location, code, place.street, place.number, place.district,
                              text(place.city->name), text(place.city->uf), place.cep, place.latitude,
                              place.longitude});
            customers[code - 1].deliveryLocations.push_back(location);
        }
    }
    cliente.finish();
    entidade.finish();
    localEntrega.finish();
    return customers;
}

} // namespace hostdb::demo
