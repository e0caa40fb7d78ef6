#include "registryanswer.h"

namespace {

// Markup always escaped; other characters written as references only in the free texts.
QString encoded(const QString& text, bool references = true) {
    QString out;
    for (const char32_t ch : text.toUcs4()) {
        switch (ch) {
        case U'&':
            out += QStringLiteral("&amp;");
            break;
        case U'<':
            out += QStringLiteral("&lt;");
            break;
        case U'>':
            out += QStringLiteral("&gt;");
            break;
        case U'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out +=
                ch < 128 || !references ? QString::fromUcs4(&ch, 1) : QStringLiteral("&#%1;").arg(uint(ch));
        }
    }
    return out;
}

QString tag(const QString& name, const QString& value) {
    return QStringLiteral("<%1>%2</%1>").arg(name, value);
}

QString registration(const RegistryRegistration& r) {
    QString xml =
        QStringLiteral("<infCad>") + tag(QStringLiteral("IE"), r.ie) + tag(QStringLiteral("CNPJ"), r.cnpj) +
        tag(QStringLiteral("UF"), r.uf) + tag(QStringLiteral("cSit"), r.cSit) +
        tag(QStringLiteral("indCredNFe"), QStringLiteral("1")) +
        tag(QStringLiteral("xNome"), encoded(r.xNome)) + tag(QStringLiteral("xFant"), encoded(r.xFant)) +
        tag(QStringLiteral("xRegApur"), r.xRegApur) + tag(QStringLiteral("CNAE"), r.cnae);
    if (r.hasAddress) {
        xml += QStringLiteral("<ender>") + tag(QStringLiteral("xLgr"), encoded(r.xLgr)) +
               tag(QStringLiteral("nro"), r.nro);
        if (!r.xCpl.isEmpty())
            xml += tag(QStringLiteral("xCpl"), encoded(r.xCpl));
        xml += tag(QStringLiteral("xBairro"), encoded(r.xBairro)) + tag(QStringLiteral("cMun"), r.cMun) +
               tag(QStringLiteral("xMun"), encoded(r.xMun)) + tag(QStringLiteral("CEP"), r.cep) +
               QStringLiteral("</ender>");
    }
    return xml + QStringLiteral("</infCad>");
}

} // namespace

QString registryAnswer(const QString& cStat, const QString& xMotivo, const QString& uf, const QString& cnpj,
                       const QList<RegistryRegistration>& registrations) {
    QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">\n<infCons>") +
        tag(QStringLiteral("verAplic"), QStringLiteral("FAKE-RELAY-1")) +
        tag(QStringLiteral("cStat"), cStat) + tag(QStringLiteral("xMotivo"), encoded(xMotivo, false)) +
        tag(QStringLiteral("UF"), uf) + tag(QStringLiteral("CNPJ"), cnpj) + QStringLiteral("\n");
    for (const RegistryRegistration& r : registrations)
        xml += registration(r) + QStringLiteral("\n");
    return xml + QStringLiteral("</infCons>\n</retConsCad>\n");
}

RegistryRegistration enabledRegistration(const QString& cnpj, const QString& uf) {
    RegistryRegistration r;
    r.ie = QStringLiteral("1") + cnpj.right(8);
    r.cnpj = cnpj;
    r.uf = uf;
    r.xNome = QStringLiteral("Comércio ") + cnpj.right(6) + QStringLiteral(" Ltda");
    r.xFant = QStringLiteral("Loja ") + cnpj.right(6);
    r.xRegApur = QStringLiteral("NORMAL - REGIME PERIODICO DE APURACAO");
    r.cnae = QStringLiteral("4639701");
    r.xLgr = QStringLiteral("Rua das Flores");
    r.nro = QStringLiteral("100");
    r.xBairro = QStringLiteral("Centro");
    r.cMun = QStringLiteral("3550308");
    r.xMun = QStringLiteral("São Paulo");
    r.cep = QStringLiteral("01001000");
    return r;
}
