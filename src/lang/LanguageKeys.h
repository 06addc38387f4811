#pragma once
#include <QString>
#include <span>

// Every translatable text of the option menu and the information window: the section
// and key under which a language file carries it, its built-in English text and the
// element it retitles. Applying a language walks the rows in this order.
struct LanguageKey {
    const char* section;
    const char* key;
    // Built-in English text; null means the menu entry's caption of the layout table.
    const char* builtIn;
    // Option menu target: top-level position and position inside its submenu (-1 for the
    // top-level entry itself), separators counted, as the layout table has it; -1 when the
    // target is a control. Data only: the views find their targets by name.
    int menuIndex;
    int subIndex;
    // Object name of what it retitles: the option menu's entry or the information
    // window's control.
    const char* target;

    bool isMenuTarget() const { return menuIndex >= 0; }
    QString defaultText() const;
};

std::span<const LanguageKey> languageKeyTable();
