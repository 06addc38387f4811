#pragma once
#include <QString>
#include <string_view>

// The object name of each control of the information window by its role. Language files
// find the controls by these names, so they stay as the window was first laid out. A name
// with %1 belongs to a row of controls numbered from `first`. The statistics captions and
// values take their names from statisticRows().
namespace info_names {
struct ControlName {
    std::string_view role;
    const char* objectName;
    int first = 0;
};
inline constexpr ControlName kControlNames[] = {
    {"window", "Form3"},
    {"tabs", "PageControl1"},
    {"pages", "TabSheet%1", 1},
    {"worldTimeStartBox", "GroupBox1"},
    {"startButtons", "rb%1", 1},
    {"birthdayPicker", "DateTimePicker1"},
    {"lastPeriodPicker", "DateTimePicker2"},
    {"periodBeforeLastPicker", "DateTimePicker3"},
    {"periodBeforeLastCaption", "Label150"},
    {"lastPeriodCaption", "Label151"},
    {"dateOnlyBox", "cdo"},
    {"languageCaption", "Label154"},
    {"languageBox", "CBLang"},
    {"unitsBox", "GroupBox2"},
    {"metricButton", "RadioButton1"},
    {"imperialButton", "RadioButton2"},
    {"metricWords", "Label%1", 144},
    {"imperialWords", "Label%1", 147},
    {"warningLabel", "Label143"},
    {"closeButton", "BitBtn1"},
};

// Looked up while compiling: a role missing from the table does not build.
consteval const ControlName& control(std::string_view role) {
    for (const ControlName& c : kControlNames)
        if (c.role == role) return c;
    throw "no such role in kControlNames";
}

inline QString nameOf(const ControlName& c, int index = 0) {
    const QLatin1String name(c.objectName);
    return c.first ? QString(name).arg(c.first + index) : QString(name);
}
}  // namespace info_names
