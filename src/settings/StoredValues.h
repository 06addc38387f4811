#pragma once
#include <QString>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "options/ClockOptions.h"
#include "options/OptionLayout.h"
#include "settings/SettingsStore.h"

// The one table of stored values: the per-user store saves, loads and applies through it,
// and ".orv" files read and write the rows that carry a file column.

namespace stored {
constexpr int32_t kNoBound = std::numeric_limits<int32_t>::max();

// What a stored value keeps; its kind says how it is written, read and applied.

// REG_SZ. Missing: empty; of another type: `wrongType`.
struct Text {
    QString ClockOptions::*field;
    const char* wrongType;
};
// REG_DWORD, written at least `savedAtLeast`, read at most `readAtMost`.
struct Number {
    int32_t ClockOptions::*field;
    int32_t fallback;
    int32_t savedAtLeast = -kNoBound - 1;
    int32_t readAtMost = kNoBound;
};
// REG_DWORD 0 or 1.
struct Flag {
    bool ClockOptions::*field;
    bool fallback;
};
// REG_DWORD: the position of the checked item in the submenu's group, not written when none
// is checked. A number that names no item counts as missing. `heldApart`: read into the
// load's result rather than the options (the level is applied after the stored skin's
// Defs.ini, which may choose one of its own).
struct GroupNumber {
    const MenuEntry* submenu;
    int fallback;
    int StoredSettings::*heldApart = nullptr;
};
// REG_DWORD 0 or 1: whether a radio group of the information window (held as the number of
// its checked button, 0 for none) holds this button. Each missing button counts as checked,
// so the last one wins; a button stored unchecked clears only itself.
struct RadioButton {
    GroupField group;
    int button;

    bool isChecked(const ClockOptions& o) const { return group.get(o) == button; }
    void apply(ClockOptions& o, bool checked) const {
        if (checked)
            group.set(o, button);
        else if (isChecked(o))
            group.set(o, 0);
    }
};
// REG_BINARY OLE date. Missing or damaged: the load's "now".
struct Date {
    LocalDateTime ClockOptions::*field;
};
// REG_SZ, the skin by name: written from the options when not empty, read into the load's
// result; of another type it reads as "Default".
struct SkinName {};
// REG_DWORD: the check mark of a top-level menu entry, which only a toggle has. Read back,
// it wins over the toggle's option.
struct TopLevelCheck {
    int index;
};
// REG_DWORD window coordinate. The positions are read in order and stop at the first one
// missing; one is written when its partner is known too, or always (0 when unknown).
struct Position {
    std::optional<int> WindowPositions::*coordinate;
    std::optional<int> WindowPositions::*partner;
    bool alwaysSaved;
};

// A row's part in ".orv" files: its key there (null: the stored name) and the number a
// missing or unreadable key takes there. A date takes the current time instead.
struct InFile {
    const char* key = nullptr;
    int fallback = 0;
};

struct Value {
    QString name;
    std::variant<Text, Number, Flag, GroupNumber, RadioButton, Date, SkinName, TopLevelCheck, Position> kind;
    std::optional<InFile> file{};

    QString fileKey() const { return file && file->key ? QString::fromLatin1(file->key) : name; }
};

// Every stored value once, in the order of a save (and of a file's keys).
const std::vector<Value>& values();

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang 14 deduces no aggregate's arguments by itself (the fuzz build).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace stored
