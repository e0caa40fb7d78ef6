/*
 * Checks the export of a remittance list to a file, from the width of one field to the name the
 * file ends up with. Each list goes with a type number to geraArquivoRemessa: 0 and 1 give
 * fixed-width text, 2 and above give a sheet. Writing has two steps: geraArquivoRemessa returns
 * the name held in the batch, and confirmaSemRegistro puts the file in place, perhaps under
 * another name that caminhoFinal then tells. The tests compare bytes, cells, file names, progress
 * events and dialogs. Refusals come in two forms: Abort after a message to the operator, or Error
 * with no message shown.
 */
#include "camposroteirizador.h"
#include "errors.h"
#include "geraarquivoremessa.h"
#include "librarydatabase.h"
#include "librarysettings.h"
#include "lotearquivos.h"
#include "progress.h"
#include "recordingprogress.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <deque>

namespace {

// The fixed server time of most tests. It gives the stamp 13122023_140533 in file names: day,
// month and year, then hour, minute and second.
const QDateTime tarde(QDate(2023, 12, 13), QTime(14, 5, 33));

// Returns a marker for a file that cannot be opened, so that a missing file is told apart from an
// empty one when the comparison fails.
QByteArray lido(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

// The ASSERT returns from this helper only, so a test that calls it goes on after the failure. The
// file is flushed and closed when the QFile goes out of scope.
void grava(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An order and a customer of the generic router, built as the remittance flow builds them.
TPedidoRoteirizador pedido(const QString& cliente, const QString& numero, const QString& inativo, double peso,
                           double volume) {
    // Filled by position, so the order must follow the fields of the record. The first five make
    // up the line, 15 + 15 + 1 + 16 + 16 = 63 characters; the last two, "A" and "E", do not appear
    // in the expected lines.
    return {preencheEsquerda(cliente, 15),
            preencheEsquerda(numero, 15),
            preencheDireita(inativo, 1),
            formataQuantidadeRoteirizador(peso),
            formataQuantidadeRoteirizador(volume),
            QStringLiteral("A"),
            QStringLiteral("E")};
}

// Numbers, postcode and telephones are padded on the left, names and address on the right. The
// widths add up to the length of a customer line: 15 + 60 + 50 + 30 + 20 + 10 + 20 + 20 = 225.
TClienteRoteirizador cliente(const QString& id, const QString& nome, const QString& endereco,
                             const QString& cidade, const QString& estado, const QString& cep,
                             const QString& telefone, const QString& fax) {
    return {preencheEsquerda(id, 15),       preencheDireita(nome, 60),   preencheDireita(endereco, 50),
            preencheDireita(cidade, 30),    preencheDireita(estado, 20), preencheEsquerda(cep, 10),
            preencheEsquerda(telefone, 20), preencheEsquerda(fax, 20)};
}

QByteArray brancos(int n) {
    return QByteArray(n, ' ');
}

// A scratch export directory, the progress panel and the operator of one test.
class ListaRemessaTest : public testing::Test {
protected:
    // Every call opens a new batch, so two calls in one test act as two separate remittances. A
    // null directory means the scratch one; an empty string that is not null would be passed on as
    // it is.
    AmbienteArquivoRemessa ambiente(const QDateTime& momento = tarde, const QString& diretorio = {}) {
        // The clock captures momento by copy because it is called after this method has returned,
        // when a temporary passed as the argument may be gone.
        return {.lote = m_lotes.emplace_back(diretorio.isNull() ? m_pasta.path() : diretorio),
                .progresso = m_progresso,
                .dialogos = m_dialogos,
                .dataHoraServidor = [momento] { return momento; }};
    }
    // As the remittance does: the file is placed once the list is written; the name it was placed under.
    static QString gera(const ListaRemessa& lista, int tipo, const AmbienteArquivoRemessa& destino) {
        // The returned name is only the key within the batch. After the confirmation caminhoFinal
        // translates it to the real path, whose name can differ if another file took the first one
        // meanwhile.
        const QString nome = geraArquivoRemessa(lista, tipo, destino);
        destino.lote.confirmaSemRegistro();
        return QFileInfo(destino.lote.caminhoFinal(nome)).fileName();
    }
    QString caminho(const QString& nome) const { return m_pasta.filePath(nome); }
    // Hidden entries and directories are listed too, so a working file or folder left behind makes
    // the comparison fail.
    QStringList arquivos() const {
        return QDir(m_pasta.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_pasta;
    RecordingProgress m_progresso;
    // Collects the messages of the whole test, so a second remittance adds to the count of the
    // first.
    ScriptedDialogs m_dialogos;
    // A deque, because the environments refer to their batches and emplace_back on a deque leaves
    // references to earlier elements valid; a vector could move them. Declared last, it is
    // destroyed first, while the directory still exists.
    std::deque<LoteArquivos> m_lotes;
};

} // namespace

TEST(CamposRoteirizador, PadOrCutToTheWidth) {
    struct Case {
        const char* texto;
        int n;
        bool esquerda;
        const char* esperado;
    };
    // Cutting keeps the beginning of the text whichever side is padded: "123456" at width 3 is
    // "123" both ways. The side matters only when the text is shorter than the width, and width 0
    // gives an empty text.
    const Case cases[] = {
        {"10", 5, true, "   10"},    {"10", 5, false, "10   "},   {"123456", 3, true, "123"},
        {"123456", 3, false, "123"}, {"", 2, true, "  "},         {"", 1, false, " "},
        {"S", 1, false, "S"},        {"  a ", 6, true, "    a "}, // the text is not trimmed
        {"abc", 0, true, ""},
    };
    for (const Case& c : cases) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(c.esquerda ? preencheEsquerda(texto, c.n) : preencheDireita(texto, c.n),
                  QString::fromUtf8(c.esperado))
            << c.texto << " / " << c.n << " / " << c.esquerda;
    }
    // The fill character is a blank unless a third argument gives another.
    EXPECT_EQ(preencheEsquerda(QStringLiteral("7"), 4, u'0'), QStringLiteral("0007"));
    EXPECT_EQ(preencheDireita(QStringLiteral("7"), 4, u'*'), QStringLiteral("7***"));
}

TEST(CamposRoteirizador, QuantitiesCarryTheLibrarysDecimalSeparator) {
    // Nine whole digits, the separator and six decimals make 16 characters, padded with zeros on
    // both sides: 1234.5678 becomes 000001234,567800.
    EXPECT_EQ(formataQuantidadeRoteirizador(12.5), QStringLiteral("000000012,500000"));
    EXPECT_EQ(formataQuantidadeRoteirizador(0), QStringLiteral("000000000,000000"));
    EXPECT_EQ(formataQuantidadeRoteirizador(1234.5678), QStringLiteral("000001234,567800"));
    // The settings are shared by the whole process. The separator is put back before the
    // comparison, since other tests here expect the comma in their lines.
    LibrarySettings& settings = librarySettings();
    const QChar antes = settings.decimalSeparator;
    settings.decimalSeparator = u'.';
    const QString comPonto = formataQuantidadeRoteirizador(12.5);
    settings.decimalSeparator = antes;
    EXPECT_EQ(comPonto, QStringLiteral("000000012.500000"));
}

TEST_F(ListaRemessaTest, OrderListLinesAreFixedWidthInTheAnsiCodePage) {
    // The second order has an 18-digit customer, which is cut to its first 15 digits, so that an
    // oversized value cannot shift the columns after it.
    const QList<TPedidoRoteirizador> pedidos = {
        pedido(QStringLiteral("10"), QStringLiteral("100"), QString(), 12.5, 3),
        pedido(QStringLiteral("123456789012345678"), QStringLiteral("101"), QStringLiteral("S"), 1234.5678,
               0),
    };
    const QString nome = gera(pedidos, 0, ambiente());
    EXPECT_EQ(nome, QStringLiteral("PED13122023_140533.txt"));
    // The customer "10" takes 13 blanks and the order "100" takes 12 to fill 15 columns each. The
    // single blank after them is the empty inactive mark, which still holds its column.
    const QByteArray linha1 =
        brancos(13) + "10" + brancos(12) + "100" + " " + "000000012,500000" + "000000003,000000" + "\r\n";
    const QByteArray linha2 =
        "123456789012345" + brancos(12) + "101" + "S" + "000001234,567800" + "000000000,000000" + "\r\n";
    // The 63 columns of the record plus the two bytes of the line end; this checks the expected
    // text itself before it is compared with the file.
    EXPECT_EQ(linha1.size(), 63 + 2);
    EXPECT_EQ(lido(caminho(nome)), linha1 + linha2);
    // The maximum is the number of records, and the position counts from 0, so with two orders the
    // last position is 1. The label shows the file name once it is known.
    EXPECT_EQ(m_progresso.events,
              QStringList({"label ...", "max 2", "refresh", "label Gerando Arquivo PED13122023_140533.txt...",
                           "pos 0", "refresh", "pos 1", "refresh"}));
    EXPECT_TRUE(m_dialogos.messages().isEmpty());
}

TEST_F(ListaRemessaTest, CustomerListLinesAreFixedWidthInTheAnsiCodePage) {
    // The second customer has only a number, to show that empty fields are still written in blanks
    // and the line keeps its full length.
    const QList<TClienteRoteirizador> clientes = {
        cliente(QStringLiteral("10"), QStringLiteral("São João Ł"), QStringLiteral("RUA DAS FLORES, 123"),
                QStringLiteral("São Paulo"), QStringLiteral("São Paulo"), QStringLiteral("01310-100"),
                QStringLiteral("(11) 5555-1234"), QString()),
        cliente(QStringLiteral("7"), QString(), QString(), QString(), QString(), QString(), QString(),
                QString()),
    };
    const QString nome = gera(clientes, 1, ambiente());
    EXPECT_EQ(nome, QStringLiteral("CLI13122023_140533.txt"));
    // ã is 0xE3 in windows-1252; Ł has no place there and becomes "?".
    const QByteArray linha1 = brancos(13) + "10" + "S\xE3o Jo\xE3o ?" + brancos(50) + "RUA DAS FLORES, 123" +
                              brancos(31) + "S\xE3o Paulo" + brancos(21) + "S\xE3o Paulo" + brancos(11) +
                              " 01310-100" + brancos(6) + "(11) 5555-1234" + brancos(20) + "\r\n";
    // Fourteen blanks and "7" fill the first 15 columns; the other seven fields are 60 + 50 + 30 +
    // 20 + 10 + 20 + 20 = 210 blanks.
    const QByteArray linha2 = brancos(14) + "7" + brancos(210) + "\r\n";
    // Counted in bytes: in this code page each character takes one byte, so the width in
    // characters is also the width in the file. In UTF-8 the accented letters would make the line
    // longer.
    EXPECT_EQ(linha1.size(), 225 + 2);
    EXPECT_EQ(lido(caminho(nome)), linha1 + linha2);
}

TEST_F(ListaRemessaTest, FileNamesComeFromTheServersClock) {
    struct Case {
        int tipo;
        QDateTime momento;
        const char* esperado;
    };
    const QDate dia(2023, 12, 13);
    const Case cases[] = {
        {0, tarde, "PED13122023_140533.txt"},
        {1, tarde, "CLI13122023_140533.txt"},
        {2, tarde, "PED13122023_140533.xls"},
        {3, tarde, "CLI13122023_140533.xls"},
        {9, tarde, "CLI13122023_140533.xls"},                // any type above 2 is the customer sheet
        {0, QDateTime(dia, QTime(0, 0)), "PED13122023.txt"}, // midnight has no time part
        {3, QDateTime(dia, QTime(0, 0)), "CLI13122023.xls"},
        {0, QDateTime(dia, QTime(0, 0, 1)), "PED13122023_000001.txt"},
        {1, QDateTime(QDate(2024, 2, 1), QTime(9, 5, 3)), "CLI01022024_090503.txt"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, because types 3 and 9 give the same name; in a shared one
        // the second sheet would raise the question about replacing the first.
        QTemporaryDir pasta;
        const AmbienteArquivoRemessa destino = ambiente(c.momento, pasta.path());
        // Type 9 needs the same record type as 3, so the type is limited to 3 to choose the list,
        // while the original number still goes to the call.
        const int tipoLista = std::min(c.tipo, 3);
        // Each branch is wrapped in ListaRemessa because the four lists are of different types and
        // the conditional needs one common type. The lists hold one record with default values,
        // enough to have a file written.
        const ListaRemessa lista = tipoLista == 0   ? ListaRemessa(QList<TPedidoRoteirizador>(1))
                                   : tipoLista == 1 ? ListaRemessa(QList<TClienteRoteirizador>(1))
                                   : tipoLista == 2 ? ListaRemessa(QList<TPedidoRastreador>(1))
                                                    : ListaRemessa(QList<TClienteRastreador>(1));
        EXPECT_EQ(gera(lista, c.tipo, destino), QString::fromLatin1(c.esperado)) << c.esperado;
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList(c.esperado));
    }
}

TEST_F(ListaRemessaTest, TextListsOfTheSameSecondNeverReplaceEachOther) {
    // Each list has its own customer and order numbers, so the contents read at the end show which
    // list is in which file.
    const QList<TPedidoRoteirizador> primeira = {pedido("1", "100", "", 1, 1), pedido("1", "101", "", 1, 1)};
    const QList<TPedidoRoteirizador> segunda = {pedido("2", "200", "S", 2, 2)};
    const QList<TPedidoRoteirizador> terceira = {pedido("3", "300", "", 3, 3)};
    EXPECT_EQ(gera(primeira, 0, ambiente()), QStringLiteral("PED13122023_140533.txt"));
    EXPECT_EQ(gera(segunda, 0, ambiente()), QStringLiteral("PED13122023_140533_1.txt"));
    // Reserved while the second was still being written, placed after it: the next free name then.
    const AmbienteArquivoRemessa antes = ambiente();
    // Written but not confirmed, so _2 is only the name this batch expects to use; on disk it is
    // still free.
    EXPECT_EQ(geraArquivoRemessa(terceira, 0, antes), QStringLiteral("PED13122023_140533_2.txt"));
    // This remittance starts later but is placed first, and therefore takes _2, the name the
    // earlier one had been given.
    EXPECT_EQ(gera(segunda, 0, ambiente()), QStringLiteral("PED13122023_140533_2.txt"));
    antes.lote.confirmaSemRegistro();
    // The batch is asked with the name it returned at first, and answers with the path really
    // used: _2 was taken when it was confirmed, so the file went to _3.
    EXPECT_EQ(antes.lote.caminhoFinal(QStringLiteral("PED13122023_140533_2.txt")),
              QDir::toNativeSeparators(caminho("PED13122023_140533_3.txt")));
    EXPECT_EQ(arquivos(), (QStringList{"PED13122023_140533.txt", "PED13122023_140533_1.txt",
                                       "PED13122023_140533_2.txt", "PED13122023_140533_3.txt"}));
    // The two quantities stand side by side with nothing between them: 000000002,000000 twice,
    // after the mark S. This is the list of the second remittance, not replaced by the later ones.
    EXPECT_EQ(lido(caminho("PED13122023_140533_1.txt")),
              brancos(14) + "2" + brancos(12) + "200S000000002,000000000000002,000000\r\n");
    EXPECT_EQ(lido(caminho("PED13122023_140533_3.txt")),
              brancos(14) + "3" + brancos(12) + "300 000000003,000000000000003,000000\r\n");
    EXPECT_TRUE(m_dialogos.messages().isEmpty());
}

TEST(ListaRemessa, AnEmptyExportDirectoryStopsTheRemittanceWithItsMessage) {
    // A directory of blanks only counts as not configured, like an empty one. One text type and
    // one sheet type are tried, as both must stop in the same way.
    for (const char* diretorio : {"", "   "}) {
        for (int tipo : {0, 2}) {
            RecordingProgress progresso;
            ScriptedDialogs dialogos;
            LoteArquivos lote{QString::fromLatin1(diretorio)};
            AmbienteArquivoRemessa destino{.lote = lote, .progresso = progresso, .dialogos = dialogos};
            const ListaRemessa lista = tipo == 0 ? ListaRemessa(QList<TPedidoRoteirizador>(1))
                                                 : ListaRemessa(QList<TPedidoRastreador>(1));
            EXPECT_THROW(geraArquivoRemessa(lista, tipo, destino), Abort);
            ASSERT_EQ(dialogos.messages().size(), 1);
            EXPECT_EQ(dialogos.messages()[0].text,
                      QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo "
                                     "Exportação\" nos Parâmetros Venda aba \"Roteirização\". Por favor "
                                     "verifique."));
            EXPECT_EQ(dialogos.messages()[0].icon, Dialogs::Icon::Error);
            // Hiding the panel is the only progress event, so the stop comes before the label and
            // the maximum are set.
            EXPECT_EQ(progresso.events, QStringList("hide"));
        }
    }
}

TEST_F(ListaRemessaTest, ATextListOutsideAnExistingDirectoryIsAnErrorNamingTheFile) {
    grava(caminho("arquivo"), "x");
    // Two ways for the directory not to exist: nothing has that name, or its parent is an ordinary
    // file.
    for (const QString& diretorio : {caminho("nao-existe"), caminho("arquivo/sub")}) {
        for (int tipo : {0, 1}) {
            const ListaRemessa lista = tipo == 0 ? ListaRemessa(QList<TPedidoRoteirizador>(1))
                                                 : ListaRemessa(QList<TClienteRoteirizador>(1));
            try {
                geraArquivoRemessa(lista, tipo, ambiente(tarde, diretorio));
                // Reached only if the call returns without throwing; without this line the test
                // would pass when no error is raised.
                ADD_FAILURE() << "no error for " << diretorio.toStdString();
            } catch (const Error& erro) {
                // Only the beginning is compared, up to PED or CLI, which leaves out the time
                // stamp and whatever follows it. The path is in native separators, as the operator
                // sees it.
                EXPECT_TRUE(erro.message().startsWith(
                    QStringLiteral("Não foi possível criar o arquivo \"%1")
                        .arg(QDir::toNativeSeparators(QDir(diretorio).filePath(tipo == 0 ? "PED" : "CLI")))))
                    << erro.message().toStdString();
            }
        }
    }
    EXPECT_TRUE(m_dialogos.messages().isEmpty());
    EXPECT_EQ(arquivos(), QStringList("arquivo")); // the directory is not created
}

TEST_F(ListaRemessaTest, AListNotOfItsTypesRecordsIsRefusedBeforeAnythingHappens) {
    struct Case {
        ListaRemessa lista;
        int tipo;
    };
    // Type 7 counts as the customer sheet, so it refuses the customers of the text list; a
    // negative type is refused even with a list of orders.
    const Case cases[] = {
        {QList<TPedidoRoteirizador>(1), 1},
        {QList<TClienteRoteirizador>(1), 7},
        {QList<TClienteRastreador>(1), 2},
        {QList<TPedidoRoteirizador>(1), -1},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(geraArquivoRemessa(c.lista, c.tipo, ambiente()), Error) << c.tipo;
    }
    // No file, no progress event and no message: the list is checked against the type before the
    // first visible step.
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_TRUE(m_progresso.events.isEmpty());
    EXPECT_TRUE(m_dialogos.messages().isEmpty());
}

namespace {

struct Titulo {
    const char* texto;
    // Width in characters. A title of width 12 is expected in the file as 12 + 182/256 =
    // 12.7109375, since 5/7 of a character is 182.86 parts of 256, cut to 182.
    double largura;
};

// Row 1 of a sheet: every title as a text cell, every column width.
void confereTitulos(const ReadWorkbook& lido, std::initializer_list<Titulo> titulos) {
    // value(0) gives an empty row if the sheet has none, so a sheet without titles fails the count
    // instead of stopping the test program.
    EXPECT_EQ(lido.rows.value(0).size(), qsizetype(titulos.size()));
    EXPECT_EQ(lido.widths.size(), qsizetype(titulos.size()));
    int coluna = 0;
    for (const Titulo& titulo : titulos) {
        EXPECT_TRUE(cellIs(lido.cell(0, coluna), {"s", QString::fromLatin1(titulo.texto), "General"}))
            << titulo.texto;
        // A width of n characters is stored with the cell's padding: 5 pixels of a 7-pixel digit.
        EXPECT_DOUBLE_EQ(lido.widths.value(coluna), titulo.largura + 182.0 / 256) << titulo.texto;
        ++coluna;
    }
}

// Compares only the cells given, from the first column on; a shorter list leaves the rest of the
// row unchecked. The row counts from 0, with the titles in row 0, while the failure message counts
// from 1 as a spreadsheet does.
void confereLinha(const ReadWorkbook& lido, int linha, const std::vector<ExpectedCell>& esperadas) {
    for (int coluna = 0; coluna < int(esperadas.size()); ++coluna)
        EXPECT_TRUE(cellIs(lido.cell(linha, coluna), esperadas[size_t(coluna)]))
            << "linha " << linha + 1 << ", coluna " << coluna + 1;
}

} // namespace

TEST_F(ListaRemessaTest, TheOrderSheetHasItsTitlesWidthsAndCellTypes) {
    TPedidoRastreador completo;
    completo.Documento = QStringLiteral("100");
    completo.CNPJCliente = QStringLiteral("10");
    completo.Nome = QStringLiteral("Mercado São José");
    completo.DTPrevistaOperacao = QDateTime(QDate(2023, 12, 20), QTime(0, 0));
    completo.Peso = 12.5;
    completo.Volume = 3;
    completo.Valor = 1234.56;
    completo.TempoServico = 15;
    completo.Endereco = QStringLiteral("RUA DAS FLORES");
    completo.Numero = QStringLiteral("123");
    completo.Bairro = QStringLiteral("Centro");
    completo.Cidade = QStringLiteral("Cuiabá");
    completo.EstadoUF = QStringLiteral("MT");
    completo.CEP = QStringLiteral("78000-000");
    completo.situacaoPedido = QStringLiteral("A"); // never written
    completo.situacaoIntegracao = QStringLiteral("E");
    // Only the document and the customer number are set, to show what default values become: empty
    // texts and the missing date leave blank cells, numbers are written as 0.
    TPedidoRastreador semData;
    semData.Documento = QStringLiteral("101");
    semData.CNPJCliente = QStringLiteral("11");

    const QString nome = gera(QList<TPedidoRastreador>{completo, semData}, 2, ambiente());
    ASSERT_EQ(nome, QStringLiteral("PED13122023_140533.xls"));
    EXPECT_EQ(arquivos(), QStringList(nome));
    const ReadWorkbook lido = readWorkbook(caminho(nome));
    ASSERT_TRUE(lido.ok) << lido.error.toStdString();
    EXPECT_EQ(lido.sheets, QStringList("Pedidos_xls"));
    // The order of the 24 columns is part of the format. Longitude comes before latitude here, the
    // reverse of the customer sheet.
    confereTitulos(lido, {{"Documento", 12},
                          {"CNPJ Cliente", 15},
                          {"Nome", 7},
                          {"Dt. Registro", 15},
                          {"Dt Prevista de Operacao", 26},
                          {"Peso", 7},
                          {"Volume", 9},
                          {"Valor", 8},
                          {"Tempo Servico", 16},
                          {"Inicio Janela", 16},
                          {"Fim Janela", 13},
                          {"Endereco", 11},
                          {"Numero", 9},
                          {"Bairro", 9},
                          {"Cidade", 9},
                          {"Estado (UF)", 14},
                          {"CEP", 6},
                          {"Complemento", 14},
                          {"Referencia", 13},
                          {"Longitude", 12},
                          {"Latitude", 11},
                          {"Obs.", 7},
                          {"Tipo Trans (D,I)", 19},
                          {"Tipo Operacao", 16}});
    const auto texto = [](const char* valor) {
        return ExpectedCell{"s", QString::fromUtf8(valor), "General"};
    };
    const auto numero = [](double valor) { return ExpectedCell{"n", valor, "General"}; };
    // A cell with neither type nor format, which is not the same as a text cell holding an empty
    // text.
    const ExpectedCell vazia{"", {}, ""};
    // The window and the coordinates were not set and still appear as 0, whereas the registration
    // date in column 4 stays blank. Neither situation value appears in the row.
    confereLinha(lido, 1,
                 {texto("100"),
                  texto("10"),
                  texto("Mercado São José"),
                  vazia,
                  ExpectedCell{"d", QDateTime(QDate(2023, 12, 20), QTime(0, 0)), "dd/mm/yyyy"},
                  numero(12.5),
                  numero(3),
                  numero(1234.56),
                  numero(15),
                  numero(0),
                  numero(0),
                  texto("RUA DAS FLORES"),
                  texto("123"),
                  texto("Centro"),
                  texto("Cuiabá"),
                  texto("MT"),
                  texto("78000-000"),
                  vazia,
                  vazia,
                  numero(0),
                  numero(0),
                  vazia,
                  vazia,
                  vazia});
    // No delivery date: column 5 stays blank.
    confereLinha(lido, 2,
                 {texto("101"), texto("11"), vazia, vazia, vazia, numero(0), numero(0), numero(0), numero(0),
                  numero(0), numero(0)});
    // The titles and the two orders; nothing is written below them.
    EXPECT_EQ(lido.rows.size(), 3);
    EXPECT_EQ(m_progresso.events,
              QStringList({"label ...", "max 2", "refresh", "label Gerando Arquivo PED13122023_140533.xls...",
                           "pos 0", "refresh", "pos 1", "refresh"}));
    EXPECT_TRUE(m_dialogos.messages().isEmpty());
}

TEST_F(ListaRemessaTest, TheCustomerSheetHasItsTitlesWidthsAndCellTypes) {
    // A customer with region but without sector, coordinates or carrier data, so that set and
    // unset columns alternate and a value written one column off is noticed.
    TClienteRastreador novo;
    novo.IDEntrada = QStringLiteral("I");
    novo.CNPJ = QStringLiteral("10");
    novo.Nome = QStringLiteral("AÇÃO & CIA");
    novo.Endereco = QStringLiteral("RUA DAS FLORES");
    novo.Numero = QStringLiteral("123");
    novo.Bairro = QStringLiteral("Centro");
    novo.Cidade = QStringLiteral("São Paulo");
    novo.EstadoUF = QStringLiteral("SP");
    novo.CEP = QStringLiteral("01310-100");
    novo.CodRegiao = QStringLiteral("3");
    novo.DescRegiao = QStringLiteral("Região Sul");
    novo.situacaoIntegracao = QStringLiteral("E");

    const QString nome = gera(QList<TClienteRastreador>{novo}, 3, ambiente());
    ASSERT_EQ(nome, QStringLiteral("CLI13122023_140533.xls"));
    const ReadWorkbook lido = readWorkbook(caminho(nome));
    ASSERT_TRUE(lido.ok) << lido.error.toStdString();
    EXPECT_EQ(lido.sheets, QStringList("Clientes_xls"));
    confereTitulos(lido, {{"ID_Entrada", 13},
                          {"CNPJ", 7},
                          {"Nome", 7},
                          {"Endereco", 11},
                          {"Numero", 9},
                          {"Referencia", 13},
                          {"Bairro", 9},
                          {"Cidade", 9},
                          {"Estado (UF)", 14},
                          {"CEP", 6},
                          {"Interface", 12},
                          {"Complemento", 14},
                          {"Latitude", 11},
                          {"Longitude", 12},
                          {"Tipo Transp (D,I)", 20},
                          {"Dt. Registro", 15},
                          {"Inicio Janela", 16},
                          {"Fim Janela", 13},
                          {"Tempo Servico", 16},
                          {"Cod. Setor", 13},
                          {"Descr. Setor", 15},
                          {"Cod. SubSetor", 16},
                          {"Descr. SubSetor", 18},
                          {"Cod Regiao", 13},
                          {"Descr. Regiao", 16},
                          {"Obs.", 7},
                          {"Endere. Transp", 17},
                          {"Num. Transp", 14},
                          {"CEP Transp", 13},
                          {"Bairro Transp", 16},
                          {"Cidade Transp", 16},
                          {"Estado (UF) Transp", 21},
                          {"Complemento Transp", 21},
                          {"Nome Transp", 14},
                          {"Latitude Transp", 18},
                          {"Longitude Transp", 19}});
    const auto texto = [](const char* valor) {
        return ExpectedCell{"s", QString::fromUtf8(valor), "General"};
    };
    const ExpectedCell zero{"n", 0.0, "General"};
    const ExpectedCell vazia{"", {}, ""};
    // The region code and its description fall in columns 24 and 25, after four blank sector
    // columns. The coordinates in columns 13, 14, 35 and 36 are numbers and so appear as 0 when
    // unset.
    confereLinha(lido, 1,
                 {texto("I"),
                  texto("10"),
                  texto("AÇÃO & CIA"),
                  texto("RUA DAS FLORES"),
                  texto("123"),
                  vazia,
                  texto("Centro"),
                  texto("São Paulo"),
                  texto("SP"),
                  texto("01310-100"),
                  vazia,
                  vazia,
                  zero,
                  zero,
                  vazia,
                  vazia,
                  zero,
                  zero,
                  zero,
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  texto("3"),
                  texto("Região Sul"),
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  vazia,
                  zero,
                  zero});
    EXPECT_EQ(lido.rows.size(), 2);
}

TEST_F(ListaRemessaTest, DecliningToReplaceAnExistingSheetWritesNothingAndStops) {
    // A sheet whose name is taken asks the operator, unlike a text list, which takes the next free
    // number.
    grava(caminho("PED13122023_140533.xls"), "antigo");
    // No answer has been scripted at this point, and the remittance stops as if the operator had
    // declined.
    EXPECT_THROW(geraArquivoRemessa(QList<TPedidoRastreador>(1), 2, ambiente()), Abort);
    ASSERT_EQ(m_dialogos.messages().size(), 1);
    const ScriptedDialogs::Message& pergunta = m_dialogos.messages()[0];
    EXPECT_EQ(pergunta.text,
              QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(lido(caminho("PED13122023_140533.xls")), QByteArray("antigo"));
    EXPECT_EQ(arquivos(), QStringList("PED13122023_140533.xls"));

    // The same remittance again, this time accepted: the name stays the same, without a number,
    // and the second message is the repeated question.
    m_dialogos.answer(Dialogs::Answer::Yes);
    EXPECT_EQ(gera(QList<TPedidoRastreador>(1), 2, ambiente()), QStringLiteral("PED13122023_140533.xls"));
    EXPECT_EQ(m_dialogos.messages().size(), 2);
    // Reading the file as a workbook proves that the old content, which was plain text, has really
    // been replaced.
    const ReadWorkbook substituido = readWorkbook(caminho("PED13122023_140533.xls"));
    ASSERT_TRUE(substituido.ok) << substituido.error.toStdString();
    EXPECT_EQ(substituido.sheets, QStringList("Pedidos_xls"));
    EXPECT_EQ(arquivos(), QStringList("PED13122023_140533.xls"));
}

// A sheet writer that fails to save, as on a full disk.
class PlanilhaSemEspaco final : public Workbook {
public:
    PlanilhaSemEspaco() : Workbook(65536, 256) {}

protected:
    // Saving fails after the rows have been filled in, which is the late failure the test below
    // needs.
    void writeFile(const QString&) const override { throw Error(QStringLiteral("disco cheio")); }
};

TEST_F(ListaRemessaTest, ASheetThatCannotBeSavedIsReportedAndStopsTheRemittance) {
    AmbienteArquivoRemessa destino = ambiente();
    // The factory is replaced in the environment, so the rest of the remittance runs as usual up
    // to the saving.
    destino.abrePlanilha = [] { return std::make_unique<PlanilhaSemEspaco>(); };
    EXPECT_THROW(geraArquivoRemessa(QList<TClienteRastreador>(1), 3, destino), Abort);
    ASSERT_EQ(m_dialogos.messages().size(), 1);
    // The operator is told the final path, not the text of the error, and the Error from the
    // writer becomes an Abort.
    EXPECT_EQ(m_dialogos.messages()[0].text, QStringLiteral("Erro ao Salvar o arquivo no caminho ") +
                                                 QDir::toNativeSeparators(caminho("CLI13122023_140533.xls")));
    EXPECT_EQ(m_dialogos.messages()[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(m_dialogos.messages()[0].buttons, Dialogs::Buttons::Ok);
    // Destroying the batch removes whatever it may still hold, so the directory is examined only
    // afterwards. From here on destino refers to a batch that no longer exists and must not be
    // used.
    m_lotes.clear();
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(u' ').toStdString();
}

TEST_F(ListaRemessaTest, ASheetWriterThatCannotStartStopsTheRemittanceAfterItsMessage) {
    AmbienteArquivoRemessa destino = ambiente();
    // The return type is written out because a lambda that only throws would be deduced as
    // returning void, which does not fit the factory.
    destino.abrePlanilha = []() -> std::unique_ptr<Workbook> { throw Error(QStringLiteral("indisponível")); };
    EXPECT_THROW(geraArquivoRemessa(QList<TPedidoRastreador>(1), 2, destino), Abort);
    ASSERT_EQ(m_dialogos.messages().size(), 1);
    EXPECT_EQ(m_dialogos.messages()[0].text, QStringLiteral("Erro ao abrir o Excel"));
    EXPECT_EQ(m_dialogos.messages()[0].icon, Dialogs::Icon::Warning);
    // Checked while the batch is still alive: a writer that fails to start leaves nothing in the
    // directory, not even for the time being.
    EXPECT_TRUE(arquivos().isEmpty());
}

// The name's time stamp is the database server's.
class ListaRemessaServidorTest : public LibraryDatabaseTest {};

TEST_P(ListaRemessaServidorTest, TheFileIsNamedByTheServersDateAndTime) {
    QTemporaryDir pasta;
    RecordingProgress progresso;
    ScriptedDialogs dialogos;
    // The clock is read before and after the remittance, and the stamp in the name must lie
    // between the two readings. The environment below sets no clock of its own, so the default one
    // is what is tested.
    const QDateTime antes = DataHoraServidor();
    LoteArquivos lote(pasta.path());
    const QString nome = geraArquivoRemessa(QList<TClienteRoteirizador>(1), 1,
                                            {.lote = lote, .progresso = progresso, .dialogos = dialogos});
    lote.confirmaSemRegistro();
    const QDateTime depois = DataHoraServidor();
    // The time part is optional because a remittance at exactly midnight has none. The new
    // directory rules out a number after the stamp, which the pattern would not accept.
    const QRegularExpressionMatch partes =
        QRegularExpression(QStringLiteral("^CLI(\\d{8}(_\\d{6})?)\\.txt$")).match(nome);
    ASSERT_TRUE(partes.hasMatch()) << nome.toStdString();
    const QString marca = partes.captured(1);
    // An eight-digit stamp gets _000000 so that one format reads both forms: 13122023 becomes
    // 13122023_000000.
    const QDateTime momento = QDateTime::fromString(
        marca.size() == 8 ? marca + QStringLiteral("_000000") : marca, QStringLiteral("ddMMyyyy_HHmmss"));
    ASSERT_TRUE(momento.isValid()) << nome.toStdString();
    // The name has no milliseconds, so they are taken off the first reading: a file named at
    // 14:05:33.800 reads as 14:05:33.000, which would be before a reading of 14:05:33.700.
    EXPECT_GE(momento, antes.addMSecs(-antes.time().msec())) << nome.toStdString();
    EXPECT_LE(momento, depois) << nome.toStdString();
    EXPECT_TRUE(QFile::exists(pasta.filePath(nome)));
}

INSTANTIATE_FOR_BOTH_BACKENDS(ListaRemessaServidorTest);
