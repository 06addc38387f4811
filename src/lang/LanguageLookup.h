#pragma once
#include <QString>
#include <functional>

// Reads one key of a language: (section, key, built-in text) -> text to show. The views
// (the option menu, the information window) retitle themselves from it by the key table's
// target names.
using LanguageLookup = std::function<QString(const QString& section, const QString& key, const QString& fallback)>;

// A lookup that answers every key with its built-in text.
LanguageLookup builtInTexts();

// The text of one row of the key table (lang/LanguageKeys.h) in `texts`.
struct LanguageKey;
QString textOf(const LanguageLookup& texts, const LanguageKey& row);
