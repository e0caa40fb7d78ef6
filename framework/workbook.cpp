/*
 * Collects the cells of one sheet in memory, checks them as they arrive and writes the file at the
 * end. The write methods store through put(), which keeps each row sorted by column with one cell
 * per column. Texts and number formats are held once each in lists, and the cells refer to them by
 * index. save() replaces a file by path through a temporary one beside it, while saveTo() fills a
 * file the caller has open. Bad input and failed writes throw Error with a message for the user.
 */
#include "workbook.h"

#include "errors.h"
#include "synctodisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Longest text a spreadsheet cell holds.
constexpr qsizetype maxCellText = 32767;

// Rows and columns count from 0 in the code and from 1 in messages: row 0, column 2 is "linha 1,
// coluna 3".
QString cellName(int row, int column) {
    return QStringLiteral("linha %1, coluna %2").arg(row + 1).arg(column + 1);
}

} // namespace

Workbook::Workbook(int maxRows, int maxColumns) : m_maxRows(maxRows), m_maxColumns(maxColumns) {}

void Workbook::setSheetName(const QString& name) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool badCharacter =
        std::any_of(name.cbegin(), name.cend(), [](QChar ch) { return forbidden.contains(ch); });
    // An apostrophe is refused only at either end, so "Caixa d'água" passes. The old name stays
    // when a check fails.
    if (name.isEmpty() || name.size() > 31 || badCharacter || name.startsWith(u'\'') || name.endsWith(u'\''))
        throw Error(
            QStringLiteral("Nome de planilha inválido: \"%1\". Use até 31 caracteres, sem [ ] : * ? / \\.")
                .arg(name));
    m_sheetName = name;
}

void Workbook::setColumnWidth(int column, double width) {
    if (column < 0 || column >= m_maxColumns)
        throw Error(QStringLiteral("A planilha comporta no máximo %1 colunas.").arg(m_maxColumns));
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    if (!(width >= 0 && width <= 255))
        throw Error(QStringLiteral("Largura inválida para a coluna %1: %2.").arg(column + 1).arg(width));
    m_widths[column] = width;
}

void Workbook::writeText(int row, int column, const QString& text) {
    // An empty text stores nothing, so it does not clear a cell written earlier.
    if (text.isEmpty())
        return;
    if (text.size() > maxCellText)
        throw Error(QStringLiteral("Texto com mais de %1 caracteres na %2.")
                        .arg(maxCellText)
                        .arg(cellName(row, column)));
    // Each distinct text gets the next index: writing "A", "B", "A" gives 0, 1, 0. The map and the
    // list must grow together, since the index is the place in m_strings.
    auto found = m_stringIds.constFind(text);
    if (found == m_stringIds.cend()) {
        found = m_stringIds.insert(text, int(m_strings.size()));
        m_strings.append(text);
    }
    // For a text cell the value is its index in m_strings; a double holds every int exactly.
    put(row, column, {column, true, 0, double(*found)});
}

void Workbook::writeNumber(int row, int column, double value, const QString& numberFormat) {
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Número inválido na %1.").arg(cellName(row, column)));
    put(row, column, {column, false, formatIndex(numberFormat), value});
}

void Workbook::writeDate(int row, int column, const QDateTime& value, const QString& numberFormat) {
    if (!value.isValid())
        throw Error(QStringLiteral("Data inválida na %1.").arg(cellName(row, column)));
    // A date is stored as a plain number; only its format makes it show as a date.
    writeNumber(row, column, spreadsheetDayNumber(value), numberFormat);
}

void Workbook::put(int row, int column, Cell cell) {
    if (row < 0 || row >= m_maxRows || column < 0 || column >= m_maxColumns)
        throw Error(QStringLiteral("A planilha comporta no máximo %1 linhas e %2 colunas (%3).")
                        .arg(m_maxRows)
                        .arg(m_maxColumns)
                        .arg(cellName(row, column)));
    // Skipped rows come into being empty: writing row 5 first makes six rows, five of them without
    // cells.
    if (size_t(row) >= m_rows.size())
        m_rows.resize(size_t(row) + 1);
    std::vector<Cell>& cells = m_rows[size_t(row)];
    // Cells mostly arrive left to right, so the end is the usual place.
    auto at = cells.end();
    // With columns 0, 1 and 4 present, column 2 is not past the end, so the search finds 4 and the
    // new cell goes in before it.
    if (!cells.empty() && cells.back().column >= column)
        at = std::lower_bound(cells.begin(), cells.end(), column,
                              [](const Cell& existing, int wanted) { return existing.column < wanted; });
    if (at != cells.end() && at->column == column) {
        // The replaced cell leaves the count before the new one joins it, so a number over a text
        // lowers m_textCells by one. It counts cells, not distinct texts.
        m_textCells -= at->text ? 1 : 0;
        *at = cell;
    } else {
        cells.insert(at, cell);
    }
    m_textCells += cell.text ? 1 : 0;
}

// Formats are only appended here, so an index already stored in a cell stays right.
int Workbook::formatIndex(const QString& numberFormat) {
    const qsizetype index = m_formats.indexOf(numberFormat);
    if (index >= 0)
        return int(index);
    m_formats.append(numberFormat);
    return int(m_formats.size() - 1);
}

void Workbook::save(const QString& path) const {
    const QFileInfo target(path);
    const QString shownPath = QDir::toNativeSeparators(target.absoluteFilePath());
    // The temporary file sits in the target's own folder because a rename works only within one
    // file system.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                        .arg(shownPath, temporary.errorString()));
    // Closing keeps the name and the automatic removal, so writeFile can open it by name and each
    // throw below still deletes it.
    temporary.close();
    try {
        writeFile(temporary.fileName());
    } catch (const Error& error) {
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(shownPath, error.message()));
    }
    // The temporary file is private to its owner; the saved file gets the usual permissions, or keeps
    // those of the file it replaces.
    const QFile::Permissions permissions = target.exists()
                                               ? QFile::permissions(path)
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                     QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(temporary.fileName(), permissions);
    // The data reaches the disk before the name does: a crash never leaves a complete name on a cut file.
    if (!syncToDisk(temporary.fileName()))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(shownPath, QString::fromLocal8Bit(std::strerror(errno))));
    // std::rename replaces an existing target on POSIX systems, where QFile::rename would refuse.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(shownPath, QString::fromLocal8Bit(std::strerror(errno))));
    // The temporary name is gone after the rename, so there is nothing left to remove.
    temporary.setAutoRemove(false);
}

// The file must already be open for writing. It is touched only once the whole workbook has been
// written elsewhere and read back, so an earlier failure leaves its content as it was.
void Workbook::saveTo(QFile& file) const {
    const QString shownPath = QDir::toNativeSeparators(file.fileName());
    // Owner-only and of a random name: nobody else can put a link where the writer writes.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw Error(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(shownPath, folder.errorString()));
    const QString written = folder.filePath(QStringLiteral("planilha"));
    try {
        writeFile(written);
    } catch (const Error& error) {
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(shownPath, error.message()));
    }
    QFile source(written);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(shownPath, source.errorString()));
    const QByteArray bytes = source.readAll();
    // The flush is part of the check because a write may only fill the buffer, and a full disk
    // shows up when it is emptied.
    if (!file.resize(0) || file.write(bytes) != bytes.size() || !file.flush())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(shownPath, file.errorString()));
}

// Whole days since day zero, plus the time as a fraction of a day: 18:00 on the day after day zero
// gives 1 + 64800000 / 86400000 = 1.75.
double spreadsheetDayNumber(const QDateTime& value) {
    static const QDate dayZero(1899, 12, 30);
    return double(dayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}
