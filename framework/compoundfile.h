#pragma once

#include <QByteArray>
#include <QString>

// Writes a compound file (the OLE2 container of .xls files, version 3, 512-byte sectors) holding one
// stream under the root storage. Streams of any size: past 109 FAT sectors (about 7 MB) the FAT
// sectors are listed in DIFAT sectors. Raises Error with the reason when the file cannot be written.
void writeCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream);
