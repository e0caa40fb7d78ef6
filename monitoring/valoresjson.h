#pragma once

#include "camposjson.h"

#include <QVariant>

// The values of the bodies sent to the monitoring platforms, whatever the workstation's settings.

// A database value as a JSON string: empty for null, decimals with "." and no grouping.
JsonOrdenado textoCampo(const QVariant& valor);
// A decimal column as a JSON string with "." and no grouping, however the driver handed it over; empty for
// null.
JsonOrdenado decimalCampo(const QVariant& valor);
// A date and time in ISO 8601 with milliseconds and "Z" appended, the local time as it is (no time-zone
// conversion), as the platform reads it; an empty string for null.
JsonOrdenado dataIso(const QVariant& valor);
QString textoIso(const QDateTime& data);
// A number the platform wrote, as a JSON number or as text with "." for decimals; raises Error for
// anything else.
double numeroJson(const JsonOrdenado& valor);
