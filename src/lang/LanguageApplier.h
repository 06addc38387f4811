#pragma once
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// Reads one key of a language: (section, key, built-in text) -> text to show.
using LanguageLookup = std::function<QString(const QString& section, const QString& key, const QString& fallback)>;

// A lookup that answers every key with its built-in text.
LanguageLookup builtInTexts();

// A window whose controls take their captions in a way of its own (a tab strip of its own
// make rather than a QTabWidget, texts that need room made for them). The language code
// offers each caption to it first.
class CaptionTargets {
public:
    virtual ~CaptionTargets() = default;
    // Sets the caption of the control named `name`; false when no control here has that name.
    virtual bool setCaption(const QString& name, const QString& text) = 0;
    // Every caption of a language has been set: lay out what depends on the texts' sizes.
    virtual void captionsChanged() {}
};

// One pass over the key table: every key is read (so nothing of an earlier language
// survives) and set as the caption of its target: an entry of the option menu (built
// from the option layout table) or a control of the information window, by object name.
// Either target may be missing; rows whose target is absent are skipped.
void applyLanguage(const LanguageLookup& read, QMenu* menu, QWidget* infoWindow);

// Sets the caption of the control named `name` under `root`: through the root's own
// CaptionTargets when it has them, else a label, button, check box, radio button, group
// box or page of a QTabWidget. False when there is no such control.
bool setControlCaption(QWidget* root, const QString& name, const QString& text);
// The same for the standard Qt controls only.
bool setStandardCaption(QWidget* root, const QString& name, const QString& text);
