#pragma once
#include <QString>

// A text from a file (a skin folder's name, a language file's value) as a menu or label
// shows it: control characters become a blank (tab and line breaks; a tab would push the
// rest into a menu's shortcut column) or U+FFFD, and directional overrides and embeddings
// are closed and the whole kept in an isolate, so they turn nothing around outside the text.
QString shownText(const QString& fromFile);
