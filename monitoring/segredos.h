#pragma once

#include <QString>

// A login body or reply as it may be stored or shown: the values of the credential and token fields
// ("username", "password", "userCode", "uuid", "access_token", "refresh_token", "token", any case) blanked,
// in a JSON object at any depth or in a form-encoded body. Text of neither kind is returned as it is.
QString semSegredos(const QString& texto);
