#pragma once

#include <QList>
#include <QStringList>

// The numbers in ascending order without repeats, as lists of at most 500 for an IN clause ("(1,2,3)"): a
// statement never grows past what the database takes, and sessions that lock rows list by list take the
// locks in the same order, so two never wait on each other in a circle.
QStringList listasIn(QList<qlonglong> numeros);
