#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

#include "options/ClockOptions.h"

// SkinName while the random rotation is on.
inline const QString kRandomSkinName = QStringLiteral("__random");

// The clock's state as the user chose it: the options, the skin, whether the information
// window is shown and where both windows stand. It is the one source of truth: the option
// menu, the tray menu, the information window, the clock window and the settings store are
// views of it. A view changes it through the setters below and follows its signals; nothing
// is read back from a widget.
class ClockModel : public QObject {
    Q_OBJECT
public:
    explicit ClockModel(QObject* parent = nullptr) : QObject(parent) {}

    const ClockOptions& options() const { return options_; }
    // Replaces the options; optionsChanged() follows when anything differs. The skin is
    // changed through setSkin() only.
    void setOptions(const ClockOptions& next);
    // Changes the options through `edit` (a callable taking ClockOptions&).
    template <typename Edit>
    void edit(Edit&& change) {
        ClockOptions next = options_;
        change(next);
        setOptions(next);
    }

    // The skin in use by name (options().Skin): empty for the Default skin, kRandomSkinName
    // while skins rotate, else the name of its folder.
    const QString& skinName() const { return options_.Skin; }
    // A skin was switched to (also the same name again: Random draws anew), with the options
    // it leaves (its Defs.ini may choose some): one change, signalled even when the options
    // stay the same. newSkin() tells the followers of that change.
    void setSkin(const QString& name, const ClockOptions& options);
    // Whether the change being signalled brought in a skin: the window takes its size, the
    // timers its rhythm and the face is drawn anew.
    bool newSkin() const { return newSkin_; }

    // Whether the information window is shown: the user's own show and close only.
    bool infoShown() const { return options_.InformationSettings; }
    void setInfoShown(bool shown);

    // Whether the clock is on the screen: the tray icon hides and shows it. Not stored: every
    // start shows it.
    bool clockShown() const { return clockShown_; }
    void setClockShown(bool shown);

    // The Zoom entry the window shows: the chosen one (options().Zoom), or a smaller one when
    // the chosen size would pass the largest screen's work area. Not stored: the choice is,
    // and comes back on a screen that can show it.
    int zoomShown() const { return zoomShown_ < 0 ? options_.Zoom : zoomShown_; }
    // -1: the chosen entry.
    void setZoomShown(int zoom);

    // Where the windows stand (their top-left corners). The information window has none
    // until it is placed or one is loaded.
    QPoint clockPosition() const { return clockPosition_; }
    void setClockPosition(QPoint at);
    std::optional<QPoint> infoPosition() const { return infoPosition_; }
    void setInfoPosition(std::optional<QPoint> at);

signals:
    // The options changed (or a skin came in: newSkin()); `before` is what they were.
    void optionsChanged(const ClockOptions& before);
    void clockShownChanged(bool shown);
    void zoomShownChanged();
    // The clock's place changed; the window follows unless it stands there already.
    void clockPositionChanged(QPoint at);
    // Anything changed: the options or a position.
    void changed();

private:
    void announce(const ClockOptions& before);

    ClockOptions options_;
    bool newSkin_ = false;
    bool clockShown_ = false;
    int zoomShown_ = -1;
    QPoint clockPosition_;
    std::optional<QPoint> infoPosition_;
};
