#include "lang/LanguageLookup.h"

#include "lang/LanguageKeys.h"
#include "platform/ShownText.h"

LanguageLookup builtInTexts() {
    return [](const QString&, const QString&, const QString& fallback) { return fallback; };
}

QString textOf(const LanguageLookup& texts, const LanguageKey& row) {
    // A translator's text is shown as text: a tab or an override in it changes no layout.
    return shownText(texts(QString::fromLatin1(row.section), QString::fromLatin1(row.key), row.defaultText()));
}
