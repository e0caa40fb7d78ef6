#pragma once

#include <QHash>
#include <QString>

// Translation table for the grids' own texts, loaded from "traducaodevexpress.ini" beside the host's
// executable: one section per language; the second section is the one used.
class GridLocalizer final {
public:
    // Loads the file when it exists; otherwise the grids keep their built-in texts.
    void loadFrom(const QString& path);
    bool isActive() const { return m_active; }
    QString text(const QString& key, const QString& builtIn) const;

private:
    bool m_active = false;
    QHash<QString, QString> m_texts;
};
