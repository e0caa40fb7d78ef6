#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

// The library's language dispatcher: 1 Portuguese (the source texts), 2 Spanish, 3 English.
class TsiLangDispatcher final {
public:
    TsiLangDispatcher();
    ~TsiLangDispatcher();
    TsiLangDispatcher(const TsiLangDispatcher&) = delete;
    TsiLangDispatcher& operator=(const TsiLangDispatcher&) = delete;

    QStringList languageNames() const {
        return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    }
    int activeLanguage() const { return m_active; }
    // Any number outside 1..3 selects Portuguese. Installs the translation of the other languages when
    // the library ships one ("integracao_es.qm", "integracao_en.qm" beside the library).
    void setActiveLanguage(int language);

private:
    int m_active = 1;
    QTranslator* m_translator = nullptr;
};
