// Language files from anywhere: every key reads as some text, a key the file lacks as its
// built-in text.
#include <cstdint>

#include "FuzzSupport.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch("f.lang", data, size);
    const LanguageLookup read = readLanguageFile(path);
    const QString fallback = QStringLiteral("\x01fallback");
    for (const LanguageKey& k : languageKeyTable()) {
        (void)read(QString::fromLatin1(k.section), QString::fromLatin1(k.key), fallback);
    }
    // No line can carry this key (a key ends at its first '='), so it keeps its built-in text.
    if (read(QStringLiteral("Main"), QStringLiteral("no=key"), fallback) != fallback) __builtin_trap();
    // The list's name of the file is the name the file's texts give.
    if (readLanguageName(path) != read(QStringLiteral("Main"), QStringLiteral("Language"), QStringLiteral("Unknown")))
        __builtin_trap();
    return 0;
}
