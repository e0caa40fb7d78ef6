#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

// A spreadsheet file as the real readers see it: openpyxl for .xlsx, xlrd for .xls, both run by
// /usr/bin/python3 (the python3 first on PATH may lack them).
struct ReadCell {
    // "s" text, "n" number, "d" date; empty for an empty cell.
    QString kind;
    // Text, number (double) or date (QDateTime).
    QVariant value;
    QString numberFormat;
};

struct ReadWorkbook {
    bool ok = false;
    QString error;
    QStringList sheets;
    // Column widths in characters, as stored in the file.
    QMap<int, double> widths;
    QList<QList<ReadCell>> rows;

    ReadCell cell(int row, int column) const;
};

ReadWorkbook readWorkbook(const QString& path);

// What a test expects of a cell: its kind ("s", "n", "d", or empty for no cell), value and number format.
struct ExpectedCell {
    const char* kind;
    QVariant value;
    const char* format;
};

// Dates match to the millisecond (the files keep them as fractions of a day).
testing::AssertionResult cellIs(const ReadCell& cell, const ExpectedCell& expected);
