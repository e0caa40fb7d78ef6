/*
 * Writes one list of orders or customers as a text file or a spreadsheet and returns the bare file
 * name. geraArquivoRemessa checks that list and type agree, names the file from the server's clock
 * and lets the list's own type select an escreveLista overload, which leads to escreveTexto or
 * escrevePlanilha. Tables of member pointers tell both writers which fields to take and in what
 * order. The output goes to a file reserved in the batch of `ambiente`, and the progress panel
 * advances with each record.
 */
#include "geraarquivoremessa.h"

#include "ansicodepage.h"
#include "colocacaoarquivo.h"
#include "dialogs.h"
#include "diretorioexportacao.h"
#include "errors.h"
#include "librarysettings.h"
#include "lotearquivos.h"
#include "progress.h"
#include "utilitariostexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <span>

namespace {

// The fields of each text line, in the order they are written, with no separator.
const QString TPedidoRoteirizador::*const camposPedido[] = {
    &TPedidoRoteirizador::idCliente, &TPedidoRoteirizador::numeroPedido, &TPedidoRoteirizador::pedidoInativo,
    &TPedidoRoteirizador::peso,      &TPedidoRoteirizador::volume,
};
// With no separator between fields, a reader can only tell them apart by position, so moving or
// dropping an entry shifts everything after it on the line.
const QString TClienteRoteirizador::*const camposCliente[] = {
    &TClienteRoteirizador::id,       &TClienteRoteirizador::nome,   &TClienteRoteirizador::endereco,
    &TClienteRoteirizador::cidade,   &TClienteRoteirizador::estado, &TClienteRoteirizador::cep,
    &TClienteRoteirizador::telefone, &TClienteRoteirizador::fax,
};

// One spreadsheet column: heading, width and the record member that fills it. The kind of member
// pointer held in `campo` also decides whether escreveCelula writes text, a number or a date, so
// changing a member's type changes the cell type with it.
template <typename Registro> struct ColunaPlanilha {
    const char* titulo;
    double largura; // in the spreadsheet's character units
    std::variant<QString Registro::*, double Registro::*, QDateTime Registro::*> campo;
};

using P = TPedidoRastreador;
// An entry's position is its column in the sheet, counted from 0: "Documento" is column 0 and
// "Peso" column 5. Moving an entry takes heading, width and data along together.
const ColunaPlanilha<P> colunasPedido[] = {
    {"Documento", 12, &P::Documento},
    {"CNPJ Cliente", 15, &P::CNPJCliente},
    {"Nome", 7, &P::Nome},
    {"Dt. Registro", 15, &P::DTRegistro},
    {"Dt Prevista de Operacao", 26, &P::DTPrevistaOperacao},
    {"Peso", 7, &P::Peso},
    {"Volume", 9, &P::Volume},
    {"Valor", 8, &P::Valor},
    {"Tempo Servico", 16, &P::TempoServico},
    {"Inicio Janela", 16, &P::InicioJanela},
    {"Fim Janela", 13, &P::FimJanela},
    {"Endereco", 11, &P::Endereco},
    {"Numero", 9, &P::Numero},
    {"Bairro", 9, &P::Bairro},
    {"Cidade", 9, &P::Cidade},
    {"Estado (UF)", 14, &P::EstadoUF},
    {"CEP", 6, &P::CEP},
    {"Complemento", 14, &P::Complemento},
    {"Referencia", 13, &P::Referencia},
    {"Longitude", 12, &P::Longitude},
    {"Latitude", 11, &P::Latitude},
    {"Obs.", 7, &P::Obs},
    {"Tipo Trans (D,I)", 19, &P::TipoTrans},
    {"Tipo Operacao", 16, &P::TipoOperacao},
};

using C = TClienteRastreador;
// Headings and members do not match by name everywhere ("Interface" is filled from `Interfac`), so
// the pointer, not the heading, tells where a value comes from.
const ColunaPlanilha<C> colunasCliente[] = {
    {"ID_Entrada", 13, &C::IDEntrada},
    {"CNPJ", 7, &C::CNPJ},
    {"Nome", 7, &C::Nome},
    {"Endereco", 11, &C::Endereco},
    {"Numero", 9, &C::Numero},
    {"Referencia", 13, &C::Referencia},
    {"Bairro", 9, &C::Bairro},
    {"Cidade", 9, &C::Cidade},
    {"Estado (UF)", 14, &C::EstadoUF},
    {"CEP", 6, &C::CEP},
    {"Interface", 12, &C::Interfac},
    {"Complemento", 14, &C::Complemento},
    {"Latitude", 11, &C::Latitude},
    {"Longitude", 12, &C::Longitude},
    {"Tipo Transp (D,I)", 20, &C::TipoTransp},
    {"Dt. Registro", 15, &C::DTRegistro},
    {"Inicio Janela", 16, &C::InicioJanela},
    {"Fim Janela", 13, &C::FimJanela},
    {"Tempo Servico", 16, &C::TempoServico},
    {"Cod. Setor", 13, &C::CodSetor},
    {"Descr. Setor", 15, &C::DescSetor},
    {"Cod. SubSetor", 16, &C::CodSubSetor},
    {"Descr. SubSetor", 18, &C::DescSubSetor},
    {"Cod Regiao", 13, &C::CodRegiao},
    {"Descr. Regiao", 16, &C::DescRegiao},
    {"Obs.", 7, &C::Obs},
    {"Endere. Transp", 17, &C::EndereTransp},
    {"Num. Transp", 14, &C::NumTransp},
    {"CEP Transp", 13, &C::CepTransp},
    {"Bairro Transp", 16, &C::BairroTransp},
    {"Cidade Transp", 16, &C::CidadeTransp},
    {"Estado (UF) Transp", 21, &C::EstadoUFTransp},
    {"Complemento Transp", 21, &C::ComplemTransp},
    {"Nome Transp", 14, &C::NomeTransp},
    {"Latitude Transp", 18, &C::LatitudeTransp},
    {"Longitude Transp", 19, &C::LongitudeTransp},
};

// The server's moment as the host writes a date and time, which leaves the time out at midnight, with
// "/" and ":" removed and the space made "_".
QString nomeArquivo(int tipo, const QDateTime& dataHora) {
    const LibrarySettings& settings = librarySettings();
    QString marca = dataHora.date().toString(settings.shortDateFormat);
    if (dataHora.time().msecsSinceStartOfDay() != 0)
        marca += u' ' + dataHora.time().toString(settings.longTimeFormat);
    // With the formats "dd/MM/yyyy" and "HH:mm:ss", 5 March 2024 at 14:07:09 becomes
    // "05032024_140709", so type 0 gives "PED05032024_140709.txt"; at midnight type 3 gives
    // "CLI05032024.xls". Other separators, such as "-" or ".", stay as the format has them.
    marca = SubstituiTexto(marca, QStringLiteral("/"), QString());
    marca = SubstituiTexto(marca, QStringLiteral(":"), QString());
    marca = SubstituiTexto(marca, QStringLiteral(" "), QStringLiteral("_"));
    // Types 0 and 2 are orders, 1 and 3 customers; the lower pair is text and the upper pair
    // spreadsheets.
    const bool pedidos = tipo == 0 || tipo == 2;
    return (pedidos ? QStringLiteral("PED") : QStringLiteral("CLI")) + marca +
           (tipo < 2 ? QStringLiteral(".txt") : QStringLiteral(".xls"));
}

template <typename Registro>
QString escreveTexto(const QList<Registro>& lista, std::span<const QString Registro::*const> campos,
                     const QString& nome, const AmbienteArquivoRemessa& ambiente) {
    const AnsiCodePage& paginaCodigo = AnsiCodePage::workstation();
    Progress& progresso = ambiente.progresso;
    // The operator is not asked anything here, unlike for a spreadsheet. The path returned at the
    // end is the reservation's, not one rebuilt from `nome`.
    const LoteArquivos::Reserva reserva = ambiente.lote.reserva(nome);
    QFile& arquivo = reserva.arquivo;
    // Built only at the moment of failure, so that errorString() still describes the write or
    // flush that just went wrong.
    const auto falha = [&] {
        return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(reserva.caminho, arquivo.errorString()));
    };
    for (qsizetype indice = 0; indice < lista.size(); ++indice) {
        progresso.setPosition(int(indice));
        QByteArray linha;
        for (const QString Registro::*const campo : campos)
            paginaCodigo.append(lista[indice].*campo, linha);
        linha += "\r\n";
        // A short write and the -1 of a failed one both differ from the line's size, so either
        // stops the file.
        if (arquivo.write(linha) != linha.size())
            throw falha();
        progresso.refresh();
    }
    // QFile buffers what it is given, so a full disk may show up only here; without this check the
    // path would be returned for an incomplete file.
    if (!arquivo.flush())
        throw falha();
    return reserva.caminho;
}

template <typename Registro>
void escreveCelula(Workbook& planilha, int linha, int coluna, const Registro& registro,
                   const ColunaPlanilha<Registro>& descricao) {
    // get_if yields a pointer to the member pointer, or null when another kind is held; hence the
    // double star, one to reach the member pointer and one to apply it to the record.
    if (const auto* texto = std::get_if<QString Registro::*>(&descricao.campo)) {
        planilha.writeText(linha, coluna, registro.**texto);
    } else if (const auto* numero = std::get_if<double Registro::*>(&descricao.campo)) {
        planilha.writeNumber(linha, coluna, registro.**numero);
    } else {
        // A date of 0 (none) leaves the cell blank.
        const QDateTime& data = registro.*std::get<QDateTime Registro::*>(descricao.campo);
        if (data.isValid())
            planilha.writeDate(linha, coluna, data, QStringLiteral("dd/mm/yyyy"));
    }
}

template <typename Registro>
QString escrevePlanilha(const QList<Registro>& lista, std::span<const ColunaPlanilha<Registro>> colunas,
                        const QString& nomePlanilha, const QString& nome,
                        const AmbienteArquivoRemessa& ambiente) {
    Dialogs& dialogos = ambiente.dialogos;
    const QString caminho = QDir(ambiente.lote.diretorio()).filePath(nome);
    // What the operator agrees to replace is the file there now: another one found at the name when the
    // batch is placed is kept.
    const QString existente = identidadeArquivo(caminho);
    // Declining stops the remittance: its orders must not be recorded as sent in a file never written.
    if (!existente.isEmpty() &&
        dialogos.message(
            QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
            Dialogs::Icon::Warning, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        throw Abort();
    std::unique_ptr<Workbook> planilha;
    try {
        planilha = ambiente.abrePlanilha();
    } catch (const std::exception&) {
        // Reported below, as a writer that gave none.
    }
    // A factory that throws and one that returns nothing end the same way: a message, then Abort.
    if (!planilha) {
        dialogos.message(QStringLiteral("Erro ao abrir o Excel"), Dialogs::Icon::Warning,
                         Dialogs::Buttons::Ok);
        throw Abort();
    }
    // Reserved only once the operator has agreed and a workbook exists, so neither refusal adds a
    // file to the batch. `existente` is the identity read before the question and is not read
    // again here, since a file that took the name meanwhile was never agreed to.
    const LoteArquivos::Reserva reserva = ambiente.lote.reservaSubstituindo(nome, existente);
    planilha->setSheetName(nomePlanilha);
    Progress& progresso = ambiente.progresso;
    for (qsizetype indice = 0; indice < lista.size(); ++indice) {
        progresso.setPosition(int(indice));
        // Row 0 belongs to the headings, so record 0 goes to row 1.
        const int linha = int(indice) + 1;
        for (int coluna = 0; coluna < int(colunas.size()); ++coluna) {
            // Widths and headings are set along with the first record; an empty list therefore
            // gives a sheet without headings.
            if (indice == 0) {
                planilha->setColumnWidth(coluna, colunas[coluna].largura);
                planilha->writeText(0, coluna, QString::fromLatin1(colunas[coluna].titulo));
            }
            escreveCelula(*planilha, linha, coluna, lista[indice], colunas[coluna]);
        }
        progresso.refresh();
    }
    // A failed save is told to the operator here and turned into Abort, so the caller does not get
    // the original Error; exceptions of other types pass through unchanged.
    try {
        planilha->saveTo(reserva.arquivo);
    } catch (const Error&) {
        dialogos.message(QStringLiteral("Erro ao Salvar o arquivo no caminho ") + reserva.caminho,
                         Dialogs::Icon::Warning, Dialogs::Buttons::Ok);
        throw Abort();
    }
    return reserva.caminho;
}

QString escreveLista(const QList<TPedidoRoteirizador>& lista, const QString& nome,
                     const AmbienteArquivoRemessa& ambiente) {
    // The record type is spelled out because an array does not convert to a span while the
    // template argument is still being deduced.
    return escreveTexto<TPedidoRoteirizador>(lista, camposPedido, nome, ambiente);
}

QString escreveLista(const QList<TClienteRoteirizador>& lista, const QString& nome,
                     const AmbienteArquivoRemessa& ambiente) {
    return escreveTexto<TClienteRoteirizador>(lista, camposCliente, nome, ambiente);
}

QString escreveLista(const QList<TPedidoRastreador>& lista, const QString& nome,
                     const AmbienteArquivoRemessa& ambiente) {
    return escrevePlanilha<TPedidoRastreador>(lista, colunasPedido, QStringLiteral("Pedidos_xls"), nome,
                                              ambiente);
}

QString escreveLista(const QList<TClienteRastreador>& lista, const QString& nome,
                     const AmbienteArquivoRemessa& ambiente) {
    return escrevePlanilha<TClienteRastreador>(lista, colunasCliente, QStringLiteral("Clientes_xls"), nome,
                                               ambiente);
}

} // namespace

QString geraArquivoRemessa(const ListaRemessa& lista, int tipo, const AmbienteArquivoRemessa& ambiente) {
    // Types above 3 count as 3, so 7 writes the customers' spreadsheet; negative ones are refused.
    // The type must also equal the index of the alternative the list holds, or the records would
    // go out under the wrong prefix and extension.
    const int tipoLista = std::min(tipo, 3);
    if (tipoLista < 0 || std::size_t(tipoLista) != lista.index())
        throw Error(QStringLiteral("A lista de remessa não corresponde ao tipo de arquivo %1.").arg(tipo));
    Progress& progresso = ambiente.progresso;
    // Comes before the server's time is asked for and before a file is reserved, so a blank folder
    // leaves nothing behind.
    exigeDiretorioExportacao(ambiente.lote.diretorio(), ambiente.dialogos, progresso);
    progresso.setLabel(QStringLiteral("..."));
    // The maximum is the record count while the writers report positions from 0: five records show
    // 0 to 4 out of 5.
    progresso.setMaximum(int(std::visit([](const auto& registros) { return registros.size(); }, lista)));
    progresso.refresh();
    const QString nome = nomeArquivo(tipoLista, ambiente.dataHoraServidor());
    progresso.setLabel(QStringLiteral("Gerando Arquivo ") + nome + QStringLiteral("..."));
    // The alternative held by the list picks the escreveLista overload at compile time, so a new
    // alternative does not build until it has one.
    const QString caminho =
        std::visit([&](const auto& registros) { return escreveLista(registros, nome, ambiente); }, lista);
    // Taken from the path the writer returned rather than from `nome`, so the caller gets the name
    // the batch reserved.
    return QFileInfo(caminho).fileName();
}
