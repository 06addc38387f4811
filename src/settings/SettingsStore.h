#pragma once
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

#include "options/ClockOptions.h"
#include "options/OptionLayout.h"
#include "platform/Clock.h"
#include "platform/RegistryStore.h"

// What the clock keeps in the per-user store between runs: the options, the chosen skin,
// the check marks of the top-level menu entries ("Main0".."Main29") and both window
// positions. Plain data: the user interface fills it before a save and applies it after a
// load, in its own order (the transparency level, the skin, then the rest).
struct StoredSettings {
    ClockOptions options;
    // The stored level as its entry is clicked at start-up: 1..9, anything else 0.
    int transparencyLevel = 0;
    // The caption of the checked Skin entry, without access-key markers; empty when none
    // is stored, "Default" when the stored value has the wrong type.
    QString skin;
    // Check marks of the top-level entries; missing ones are not stored.
    std::array<std::optional<bool>, kTopLevelItemCount> topLevelChecks{};
    // Window positions (left, top). On load they stop at the first one missing.
    std::optional<int> clockTop, clockLeft, infoTop, infoLeft;
};

// Reads every value. `current` gives the starting point (the radio groups of the
// information window keep a choice that no stored value clears); `now` is the date of
// a picker whose value is missing or damaged. A key that cannot be opened reads as empty:
// every value takes its default.
StoredSettings loadStoredSettings(IRegistryStore& store, const ClockOptions& current, const LocalDateTime& now);

// The values a load puts over the options after the skin has been applied (the skin's
// Defs.ini may have set some of them): every stored option and the top-level toggles.
void applyStoredOptions(const StoredSettings& stored, ClockOptions& options);

// Writes every value in the store's order and commits. False when the key cannot be
// opened (nothing is written then) or the commit fails.
bool saveStoredSettings(IRegistryStore& store, const StoredSettings& settings);

// Date-times are stored as 8-byte OLE Automation doubles, little-endian.
QByteArray encodeOleDate(const LocalDateTime& t);
std::optional<LocalDateTime> decodeOleDate(const QByteArray& bytes);
