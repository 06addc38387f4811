#pragma once
#include <QLocale>
#include <QString>
#include <optional>

#include "options/ClockOptions.h"
#include "platform/Clock.h"

// ".orv" files: the start of world's time, date-only, the units and the three pickers in
// section "MainRB" of an INI text, for the user to keep and bring back.
namespace ConfigFile {
// Writes the keys in place; other sections and keys of an existing file stay. False when
// the file cannot be written (nothing is changed then), and `why` says why in words.
bool save(const QString& path, const ClockOptions& options, const QLocale& locale = QLocale::system(),
          QString* why = nullptr);
// Reads the keys with their defaults; a missing file gives every default.
void open(const QString& path, ClockOptions& options, const LocalDateTime& now,
          const QLocale& locale = QLocale::system());

// The locale's short date with a four-digit year, a blank and the long time without zone;
// the date alone at exactly midnight.
QString formatDateTime(const LocalDateTime& t, const QLocale& locale);
std::optional<LocalDateTime> parseDateTime(const QString& text, const QLocale& locale);
}  // namespace ConfigFile
