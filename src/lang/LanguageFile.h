#pragma once
#include <QString>

#include "lang/LanguageLookup.h"

// Reading a language file through the INI reader: names matched in any case,
// blanks around a value dropped and one pair of enclosing quotes removed. The text is
// UTF-8 when its bytes are valid UTF-8, else Windows-1252. A missing or unreadable file
// reads as empty, so every key takes its built-in text.
// Only a regular file of at most FileIo::kMaxTextFileBytes is read.
// A text longer than kMaxTextChars (many times the longest caption) is cut there, with a
// line in orvanta.lang: laid out whole in a menu or a label it would cost far more memory
// than the file.
constexpr qsizetype kMaxTextChars = 1024;
LanguageLookup readLanguageFile(const QString& path);

// The language's name for the list ([Main] Language), read without keeping the file's
// texts; "Unknown" when the file has none or cannot be read. Cut like any other text.
QString readLanguageName(const QString& path);
