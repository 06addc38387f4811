#pragma once
#include <QLoggingCategory>

// Failures the clock absorbs (the user sees nothing, by design) are logged here at debug
// level, which is off by default. A developer turns them on with, for example,
// QT_LOGGING_RULES="orvanta.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSkins)     // orvanta.skins: masks, frames, Defs.ini, skin folders
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // orvanta.settings: the per-user store, .orv files, autostart
Q_DECLARE_LOGGING_CATEGORY(lcLang)      // orvanta.lang: language files
Q_DECLARE_LOGGING_CATEGORY(lcSound)     // orvanta.sound: the sound library and bells
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)   // orvanta.desktop: tray, screen, window system
