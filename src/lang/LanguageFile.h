#pragma once
#include <QString>

#include "lang/LanguageLookup.h"

// Reading a language file through the INI reader: names matched in any case,
// blanks around a value dropped and one pair of enclosing quotes removed. The text is
// UTF-8 when its bytes are valid UTF-8, else Windows-1252. A missing or unreadable file
// reads as empty, so every key takes its built-in text.
// Only a regular file of at most FileIo::kMaxTextFileBytes is read.
LanguageLookup readLanguageFile(const QString& path);

// The language's name for the list ([Main] Language), read without keeping the file's
// texts; "Unknown" when the file has none or cannot be read.
QString readLanguageName(const QString& path);
