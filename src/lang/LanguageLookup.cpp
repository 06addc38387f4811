#include "lang/LanguageLookup.h"

#include "lang/LanguageKeys.h"

LanguageLookup builtInTexts() {
    return [](const QString&, const QString&, const QString& fallback) { return fallback; };
}

QString textOf(const LanguageLookup& texts, const LanguageKey& row) {
    return texts(QString::fromLatin1(row.section), QString::fromLatin1(row.key), row.defaultText());
}
