#pragma once

#include <QString>

// Hands a written file's data to the disk before its name is made final, so that a crash never leaves a
// complete name on a cut file. False, with errno set, when the system refuses.
bool syncToDisk(const QString& path);
