#include "demodatasteps.h"
#include "demodatawriter.h"

#include <QDir>
#include <iterator>

namespace hostdb::demo {
namespace {

// Whether the registry check consults the customer: yes, no, and not said.
const std::pair<const char*, QVariant> categories[] = {
    {"Venda", 1}, {"Bonificação", 0}, {"Troca", QVariant()}, {"Venda Futura", 1}, {"Exportação", 0}};
static_assert(std::size(categories) == orderCategories);

const char* const notes[] = {
    "Entregar pela manhã, portão lateral.",
    "Cliente pede nota fiscal com o número do pedido de compra.",
    "Não receber após as 17h.",
    "Ligar antes da entrega: (65) 99911-2233",
    "Conferir a temperatura da carga na descarga — mercadoria resfriada.",
    "Descarga com ajudante; rua de difícil acesso.",
    "Açougue fecha para almoço das 11h30 às 13h.",
    "Entrega na loja 2; falar com o Sr. João D'Ávila.",
};

const QVariant registrySituations[] = {QVariant(), QStringLiteral("N"), QStringLiteral("H"),
                                       QStringLiteral("B")};
const QVariant shippingModes[] = {QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("C"), QVariant()};

struct OrderHeader {
    int company;
    QChar situation;
    QDateTime issued;
    bool closed;
};

// History orders are issued at least this many days back, so that their delivery (up to 7 days later)
// and billing (up to 3) fall before the 60 days of the current orders too, and over this many days.
constexpr int historyNewestDay = 70;
constexpr int historyDays = 4 * 365;
// Orders a manifest of the history carries.
constexpr int ordersPerManifest = 25;

// The manifest columns of an order: empty, or the manifest it was loaded on.
struct Loading {
    QVariant manifest;
    QVariant user;
    QVariant date;
    QVariant position;
};

QVariant day(const QDate& date) {
    return dateTime(QDateTime(date, QTime(0, 0)));
}
void writeCategories(Context& context) {
    TableWriter writer(context.db, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
                       {"SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO", "CONSULTA_SIT_CLIENTE_SEFAZ"});
    qint64 id = 0;
    for (const auto& [name, consult] : categories)
        writer.add({++id, text(name), consult});
    writer.finish();
}

// The file an order was sent in, as the remittance of the company's layout (= its code) names it.
QString sentFileName(int company, const QDate& sent) {
    switch (company) {
    case 1:
        return QStringLiteral("PED%1_173000.txt").arg(sent.toString(QStringLiteral("ddMMyyyy")));
    case 2:
        return QStringLiteral("PED%1_173000.xls").arg(sent.toString(QStringLiteral("ddMMyyyy")));
    case 3:
        return QDir(exportFolder(company))
            .filePath(
                QStringLiteral("REMESSA_PEDIDO-%1.txt").arg(sent.toString(QStringLiteral("dd-MM-yyyy"))));
    case 4:
        return QStringLiteral("API");
    default:
        return QDir(exportFolder(company))
            .filePath(QStringLiteral("Pedido-%1.txt").arg(sent.toString(QStringLiteral("dd-MM-yyyy"))));
    }
}

int shippedPercent(QChar situation) {
    switch (situation.unicode()) {
    case u'F':
        return 85;
    case u'A':
        return 10;
    case u'R':
        return 0;
    default:
        return 4;
    }
}

class OrderWriter final {
public:
    OrderWriter(Context& context, const std::vector<Customer>& customers,
                const std::vector<Product>& products)
        : m_context(context), m_random(context.random), m_customers(customers), m_products(products),
          m_pedido(context.db, QStringLiteral("ZORVA_VEN.PEDIDO"),
                   {"SEQUENCIAL_PEDIDO",
                    "CODIGO_EMPRESA",
                    "NUMERO_PEDIDO",
                    "SITUACAO",
                    "SITUACAO_SINTEGRA",
                    "FECHADO",
                    "DATA_EMISSAO",
                    "DATA_ENTREGA",
                    "DATA_FATURAMENTO",
                    "OBSERVACAO",
                    "HORA_INICIAL",
                    "HORA_FINAL",
                    "CODIGO_CLIENTE",
                    "CODIGO_CLIENTE_REMESSA",
                    "SEQUENCIAL_LOCAL_ENTREGA",
                    "CODIGO_REPRESENTANTE",
                    "SEQUENCIAL_CATEGORIA_PEDIDO",
                    "VALOR",
                    "SEQUENCIAL_ROMANEIO",
                    "USUARIO_INCLUSAO_ROMANEIO",
                    "DATA_INCLUSAO_ROMANEIO",
                    "ORDEM_CARREGAMENTO"}),
          m_item(context.db, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"),
                 {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "ROTULO", "EXPEDIDO",
                  "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "TIPO_UNIDADE_MEDIDA",
                  "PESO_MEDIO_ESTOQUE", "MODO_EMBARQUE", "VALOR_UNITARIO", "ID_INTEGRACAO_RAVEX"}),
          m_integracao(context.db, QStringLiteral("ZORVA_VEN.PEDIDO_INTEGRACAO"),
                       {"ID_PEDIDO_INTEGRACAO", "SEQUENCIAL_PEDIDO", "SITUACAO_PEDIDO", "SITUACAO_INTEGRACAO",
                        "NOME_ARQUIVO"}),
          m_romaneio(context.db, QStringLiteral("ZORVA_VEN.ROMANEIO"),
                     {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA", "EXPEDIDO", "LIBERADO",
                      "DATA_EXPEDICAO"}) {}

    void write(qint64 order);
    // The history order `index` (0 the oldest) of `total`.
    void writeHistory(qint64 order, int index, int total);
    OrderCounts finish();

private:
    OrderHeader header();
    OrderHeader historyHeader(int index, int total);
    // Draws the rest of the order and writes it with its items, its manifest and its sent row.
    void writeOrder(qint64 order, const OrderHeader& header, bool history);
    QVariant deliveryLocation(int customer);
    qint64 writeItems(qint64 order, const OrderHeader& header);
    void writeSent(qint64 order, const OrderHeader& header);
    Loading load(const OrderHeader& header);

    Context& m_context;
    DemoRandom& m_random;
    const std::vector<Customer>& m_customers;
    const std::vector<Product>& m_products;
    TableWriter m_pedido;
    TableWriter m_item;
    TableWriter m_integracao;
    TableWriter m_romaneio;
    int m_numbers[companies] = {};
    // The manifest each company is loading in the history, and its orders so far.
    std::pair<qint64, int> m_manifests[companies] = {};
    qint64 m_itemKey = 0;
    OrderCounts m_counts;
};

OrderHeader OrderWriter::header() {
    // Company 6 has orders too, though no list shows them: it has no routing parameters.
    const int company = 1 + m_random.weighted({20, 15, 30, 15, 15, 5});
    const QChar situation = QLatin1String("PAFCR").at(m_random.weighted({15, 50, 20, 8, 7}));
    const QDate issued = m_context.today.addDays(-m_random.below(60));
    const int second = m_random.between(7 * 3600, 19 * 3600 - 1);
    return {company, situation, QDateTime(issued, QTime::fromMSecsSinceStartOfDay(second * 1000)),
            m_random.chance(90)};
}

// Oldest first and evenly spread, of the routed companies only; every one was closed and sent.
OrderHeader OrderWriter::historyHeader(int index, int total) {
    const int company = 1 + m_random.weighted({20, 15, 30, 15, 15});
    const QChar situation = QLatin1String("FA").at(m_random.weighted({80, 20}));
    const int daysBack = historyNewestDay + int(qint64(total - index) * historyDays / total);
    const int second = m_random.between(7 * 3600, 19 * 3600 - 1);
    return {company, situation,
            QDateTime(m_context.today.addDays(-daysBack), QTime::fromMSecsSinceStartOfDay(second * 1000)),
            true};
}

QVariant OrderWriter::deliveryLocation(int customer) {
    const std::vector<qint64>& locations = m_customers[customer - 1].deliveryLocations;
    // Without a delivery location the host writes 0 or leaves the column empty.
    const int choice = m_random.weighted({locations.empty() ? 0 : 60, 20, 20});
    if (choice == 0)
        return m_random.pick(locations);
    return choice == 1 ? QVariant(0) : QVariant();
}

void OrderWriter::write(qint64 order) {
    writeOrder(order, header(), false);
}

void OrderWriter::writeHistory(qint64 order, int index, int total) {
    writeOrder(order, historyHeader(index, total), true);
}

void OrderWriter::writeOrder(qint64 order, const OrderHeader& h, bool history) {
    QVariant billed;
    if (h.situation == u'F') {
        const QDate date = qMin(h.issued.date().addDays(m_random.between(0, 2)), m_context.today);
        billed = dateTime(QDateTime(date, QTime(m_random.between(8, 17), 0)));
    } else if (h.situation == u'A' && m_random.chance(50)) {
        billed = day(h.issued.date().addDays(m_random.between(0, 3)));
    }
    const QVariant delivery =
        m_random.chance(97) ? day(h.issued.date().addDays(m_random.between(1, 7))) : QVariant();
    const QVariant registry = registrySituations[m_random.weighted({60, 25, 10, 5})];
    const int customer = m_random.between(1, int(m_customers.size()));
    const int remittanceCustomer = m_random.chance(3) ? m_random.between(1, int(m_customers.size())) : 0;
    const QVariant location = deliveryLocation(remittanceCustomer ? remittanceCustomer : customer);
    const QVariant note = m_random.chance(30) ? text(m_random.pick(notes)) : QVariant();
    // Service window in minutes of the day; some orders give only its start.
    const int window = m_random.weighted({70, 25, 5});
    const int start = m_random.between(84, 120) * 5;
    const int end = start + m_random.between(3, 12) * 5;
    const int representative = m_random.between(1, representatives);
    const int category = m_random.between(1, orderCategories);
    const qint64 valueCents = writeItems(order, h);
    const Loading loading = history ? load(h) : Loading();
    m_pedido.add({order,
                  h.company,
                  1000000 * h.company + ++m_numbers[h.company - 1],
                  QString(h.situation),
                  registry,
                  h.closed ? 1 : 0,
                  dateTime(h.issued),
                  delivery,
                  billed,
                  note,
                  window ? QVariant(start) : QVariant(),
                  window == 1 ? QVariant(end) : QVariant(),
                  customer,
                  remittanceCustomer ? QVariant(remittanceCustomer) : QVariant(),
                  location,
                  representative,
                  category,
                  decimal(valueCents, 2),
                  loading.manifest,
                  loading.user,
                  loading.date,
                  loading.position});
    if (history)
        m_integracao.add({++m_counts.sent, order, QString(h.situation), QStringLiteral("E"),
                          sentFileName(h.company, h.issued.date().addDays(1))});
    else
        writeSent(order, h);
    ++m_counts.orders;
}

// Most history orders went out on a manifest of their company, the day after they were issued; a
// company's manifest takes the orders in turn until it is full.
Loading OrderWriter::load(const OrderHeader& h) {
    if (!m_random.chance(70))
        return {};
    auto& [manifest, loaded] = m_manifests[h.company - 1];
    const QDateTime loadedAt(h.issued.date().addDays(1), QTime(6, 0));
    if (manifest == 0 || loaded == ordersPerManifest) {
        manifest = ++m_counts.manifests;
        loaded = 0;
        const QVariant left = dateTime(loadedAt.addSecs(3600));
        m_romaneio.add({manifest, h.company, left, left, 1, 1, left});
    }
    ++loaded;
    return {manifest, QStringLiteral("ZORVA"), dateTime(loadedAt), loaded};
}

// Items cover every case of the volume, weight and value columns of the order lists, except one: an
// item by weight always has a weight to divide its quantity by, since the lists and the remittance fail
// without one (the remittance divides for shipped items too, when they were shipped in mode "B" or in none).
qint64 OrderWriter::writeItems(qint64 order, const OrderHeader& h) {
    const int count = m_random.between(1, 9);
    const int labelling = m_random.weighted({90, 7, 3}); // none, some, all items labelled
    qint64 valueCents = 0;
    for (int number = 1; number <= count; ++number) {
        const int productCode = m_random.between(1, int(m_products.size()));
        const Product& product = m_products[productCode - 1];
        const bool shipped = m_random.chance(shippedPercent(h.situation));
        const bool byWeight = m_random.chance(product.soldByWeight ? 90 : 10);
        int averageGrams = m_random.chance(60) ? product.gramsPerUnit * m_random.between(90, 110) / 100 : 0;
        if (byWeight && !product.netWeightKnown && averageGrams == 0)
            averageGrams = product.gramsPerUnit;
        // Quantities in thousandths: kilograms by weight, units otherwise; -1 when empty.
        const qint64 quantity = byWeight ? qint64(product.gramsPerUnit) * m_random.between(20, 800) / 100
                                : !shipped && m_random.chance(4) ? -1
                                                                 : 1000 * m_random.between(1, 60);
        QVariant shippedQuantity, weight;
        if (shipped) {
            const int shippedCase = m_random.weighted({70, 15, 15});
            if (shippedCase == 0)
                shippedQuantity =
                    decimal(byWeight ? quantity : qMax(1000, quantity - 1000 * m_random.below(3)), 3);
            else if (shippedCase == 2)
                shippedQuantity = 0;
            const qint64 grams = byWeight ? quantity : quantity / 1000 * product.gramsPerUnit;
            const int weightCase = m_random.weighted({70, 15, 15});
            if (weightCase == 0)
                weight = decimal(grams * m_random.between(97, 103) / 100, 3);
            else if (weightCase == 2)
                weight = 0;
        } else if (m_random.chance(10)) {
            weight = 0;
        }
        const QVariant mode = shippingModes[m_random.weighted({15, 35, 15, 35})];
        const bool labelled = labelling == 2 || (labelling == 1 && m_random.chance(40));
        const int priceCents = product.priceCents * m_random.between(90, 110) / 100;
        if (quantity > 0)
            valueCents += (quantity * priceCents + 500) / 1000;
        m_item.add(
            {++m_itemKey, order, productCode,
             labelled ? QVariant(QStringLiteral("ETQ%1-%2").arg(order, 8, 10, QLatin1Char('0')).arg(number))
                      : QVariant(),
             shipped ? 1 : 0, quantity < 0 ? QVariant() : decimal(quantity, 3), shippedQuantity, weight,
             byWeight ? QStringLiteral("K") : QStringLiteral("U"),
             averageGrams ? decimal(averageGrams, 3) : QVariant(), mode, decimal(priceCents, 2), QVariant()});
    }
    m_counts.items += count;
    return valueCents;
}

// Some orders were already sent: they were closed and routable then; a cancelled one was sent before
// it was cancelled and stays in the sent list.
void OrderWriter::writeSent(qint64 order, const OrderHeader& h) {
    if (h.company > routedCompanies || !h.closed)
        return;
    const bool cancelled = h.situation == u'C';
    const bool open = h.situation == u'A' || h.situation == u'F' || h.situation == u'P';
    if (!(open && m_random.chance(15)) && !(cancelled && m_random.chance(30)))
        return;
    const QDate sent = qMin(h.issued.date().addDays(1), m_context.today);
    m_integracao.add({++m_counts.sent, order, cancelled ? QStringLiteral("A") : QString(h.situation),
                      QStringLiteral("E"), sentFileName(h.company, sent)});
}

OrderCounts OrderWriter::finish() {
    m_pedido.finish();
    m_item.finish();
    m_integracao.finish();
    m_romaneio.finish();
    return m_counts;
}

} // namespace

OrderCounts writeOrders(Context& context, const std::vector<Customer>& customers,
                        const std::vector<Product>& products, int count, int history) {
    writeCategories(context);
    OrderWriter writer(context, customers, products);
    for (qint64 order = 1; order <= count; ++order)
        writer.write(order);
    for (int index = 0; index < history; ++index)
        writer.writeHistory(count + 1 + index, index, history);
    return writer.finish();
}

} // namespace hostdb::demo
