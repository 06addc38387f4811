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

// Where the clock window and the information window stand. On load they stop at the first
// one missing; a save writes the clock's always (0 when unknown) and the information
// window's only when both are known.
struct WindowPositions {
    std::optional<int> clockTop, clockLeft, infoTop, infoLeft;
};

// What a load finds in the per-user store: the options, the chosen skin, the check marks of
// the top-level menu entries ("Main0".."Main29") and both window positions. Plain data: the
// user interface applies it in its own order (the transparency level, the skin, then the
// rest, see applyStoredOptions).
struct StoredSettings : WindowPositions {
    ClockOptions options;
    // The stored level as its entry is clicked at start-up: 1..9, anything else 0.
    int transparencyLevel = 0;
    // The stored name of the skin; empty when none is stored, "Default" when the stored
    // value has the wrong type.
    QString skin;
    // Check marks of the top-level entries; missing ones are not stored.
    std::array<std::optional<bool>, kTopLevelItemCount> topLevelChecks{};
    // Whether a language choice is stored; a first start has none.
    bool languageStored = false;
};

// Reads every value. `current` gives the starting point (the radio groups of the
// information window keep a choice that no stored value clears); `now` is the date of
// a picker whose value is missing or damaged. A key that cannot be opened reads as empty:
// every value takes its default.
StoredSettings loadStoredSettings(IRegistryStore& store, const ClockOptions& current, const LocalDateTime& now);

// The values a load puts over the options after the skin has been applied (the skin's
// Defs.ini may have set some of them): every stored option and the top-level toggles.
void applyStoredOptions(const StoredSettings& stored, ClockOptions& options);

// Writes every value in the store's order and commits: the options (the skin by
// `options.Skin`, left out when empty; the check marks of the top-level entries from the
// toggles they show) and the window positions. False when the key cannot be opened
// (nothing is written then) or the commit fails.
bool saveStoredSettings(IRegistryStore& store, const ClockOptions& options, const WindowPositions& positions);

// Date-times are stored as 8-byte OLE Automation doubles, little-endian.
QByteArray encodeOleDate(const LocalDateTime& t);
std::optional<LocalDateTime> decodeOleDate(const QByteArray& bytes);
