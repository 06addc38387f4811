#pragma once
#include <QString>
#include <cstdint>

#include "platform/Clock.h"

// Group options hold the index of their item inside its submenu, separators counted:
// that index is the number the registry and Defs.ini store. None = no item checked.

enum class ArrowColor : int { None = -1, Colored = 0, Silver = 1, Gold = 2, Sky = 3, Black = 4, White = 5 };

enum class ClockCycle : int {
    None = -1,
    Hours6 = 0,
    Hours12 = 1,
    Hours24 = 2,
    Hours168 = 3,
    MoonMonth = 5,
    MercuryDay = 7,
    VenusDay = 8,
    MarsDay = 9,
    JupiterDay = 10,
    SaturnDay = 11,
    UranusDay = 12,
    NeptuneDay = 13,
    PlutoDay = 14,
    FemalePeriod = 16,
};

enum class MarkStyle : int { None = -1, SkinNative = 0, Dots = 2, Circle = 3, Square = 4, Line = 5 };

enum class ChimeInterval : int {
    None = -1,
    Disabled = 0,
    Every5Minutes = 2,
    Every10Minutes = 3,
    Every15Minutes = 4,
    Every30Minutes = 5,
    EveryHour = 6,
    Every3Hours = 7,
    Every6Hours = 8,
    OnlyMiddayMidnight = 9,
};

enum class Units : int { None = 0, Metric = 1, BritishAmerican = 2 };


// Everything the user can choose about the clock: plain data, the single source of truth.
// The option menu and the information window are views of it.
struct ClockOptions {
    int Transparency = 0;  // 0..9, -1 none checked
    bool AutoTransparency = true;
    bool Magnifyer = true;
    int Zoom = 2;  // 0..4 = 50, 75, 100, 150, 200 %; -1 none checked
    bool StayOnTop = true;
    bool MousePhobia = false;
    int32_t MousePhobiaClicks = 0;
    // The skin in use: empty for the Default skin, "__random" while skins rotate, else the
    // name of its folder (the store keeps "Default" and "Random" for the first two).
    QString Skin;
    bool Date = true;
    bool Name = true;
    bool Seconds = true;
    ArrowColor Arrows = ArrowColor::None;
    bool ShadowedArrows = true;
    bool ShortArrows = false;
    bool ThinArrows = false;
    ClockCycle Clocks = ClockCycle::None;
    MarkStyle Marks = MarkStyle::None;
    bool Labels = true;
    bool ReverseDirection = false;
    ChimeInterval Sounds = ChimeInterval::Disabled;
    bool Autostart = true;
    bool InformationSettings = true;
    // The chosen start of world's time, 1..16 in the order of the information window's
    // choices (1 the birthday, 3 Unix' zero time, 14 the last female period); 0 for none.
    int WorldTimeStart = 2;
    bool DateOnly = false;
    LocalDateTime Birthday{1980, 1, 1, 12, 0, 0};
    LocalDateTime LastPeriod{2007, 1, 29, 0, 0, 0};
    LocalDateTime PeriodBeforeLast{2007, 1, 1, 0, 0, 0};
    ::Units Units = ::Units::Metric;
    int32_t LanguageIndex = 0;
    QString LanguageName;

    bool operator==(const ClockOptions&) const = default;
};
