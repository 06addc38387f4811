#pragma once
#include <QByteArray>
#include <optional>

#include "platform/Clock.h"

class TForm1;

// Every option, the chosen skin and both window positions in the per-user key.
void SaveRegistryOptions(TForm1& form);
// Reads every value and applies it, running the option handlers on the way.
void LoadRegistryOptions(TForm1& form);

// Date-times are stored as 8-byte OLE Automation doubles, little-endian.
QByteArray encodeOleDate(const LocalDateTime& t);
std::optional<LocalDateTime> decodeOleDate(const QByteArray& bytes);
