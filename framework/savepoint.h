#pragma once

#include <QString>
#include <functional>
#include <optional>

class TDatabase;

// Runs statements that may fail without ending the open transaction: a database error undoes only what
// they did and comes back as its text. PostgreSQL refuses every statement of a transaction after a
// failed one, so the surrounding work could not go on otherwise. Other errors pass through.
std::optional<QString> emSavepoint(TDatabase& database, const std::function<void()>& trabalho);
