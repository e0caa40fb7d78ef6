#include "languagedispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

TsiLangDispatcher::TsiLangDispatcher() = default;

TsiLangDispatcher::~TsiLangDispatcher() {
    setActiveLanguage(1);
}

void TsiLangDispatcher::setActiveLanguage(int language) {
    m_active = (language >= 1 && language <= 3) ? language : 1;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    if (m_active == 1 || !QCoreApplication::instance())
        return;
    auto translator = new QTranslator;
    const QString name = m_active == 2 ? QStringLiteral("integracao_es") : QStringLiteral("integracao_en");
    if (translator->load(name, QCoreApplication::applicationDirPath())) {
        QCoreApplication::installTranslator(translator);
        m_translator = translator;
    } else {
        delete translator;
    }
}
