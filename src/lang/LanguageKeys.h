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
    // Object name of what it retitles: the option menu's entry or the information
    // window's control.
    const char* target;

    // Whether the target is an entry (or submenu) of the option menu's layout.
    bool isMenuTarget() const;
    QString defaultText() const;
};

std::span<const LanguageKey> languageKeyTable();
