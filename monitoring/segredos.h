#pragma once

#include <QString>

// A login body or reply as it may be stored or shown: the values of the credential and token fields
// ("username", "password", "userCode", "uuid", "access_token", "refresh_token", "token", any case) blanked,
// in a JSON object at any depth or in a form-encoded body. Other text is returned as it is unless it names
// one of those fields, when it is replaced by a note that it was left out.
QString semSegredos(const QString& texto);
