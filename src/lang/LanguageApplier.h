#pragma once
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// Reads one key of a language: (section, key, built-in text) -> text to show.
using LanguageLookup = std::function<QString(const QString& section, const QString& key, const QString& fallback)>;

// A lookup that answers every key with its built-in text.
LanguageLookup builtInTexts();

// One pass over the key table: every key is read (so nothing of an earlier language
// survives) and set as the caption of its target: an entry of the option menu (built
// from the option layout table) or a control of the information window, by object name.
// Either target may be missing; rows whose target is absent are skipped.
void applyLanguage(const LanguageLookup& read, QMenu* menu, QWidget* infoWindow);

// Sets the caption of the control named `name` under `root` (label, button, check box,
// radio button, group box or tab page). False when there is no such control.
bool setControlCaption(QWidget* root, const QString& name, const QString& text);
