#pragma once
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "options/ClockOptions.h"

class ClockModel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

// The Options tab of the information window (object name "TabSheet1"): the start of
// world's time, its three dates, "Use Date only", the units and the language list.
// It is a view of the model: a user's change is sent to the model at once, and the
// controls follow the model's options whoever changed them.
class WorldTimePage : public QWidget {
    Q_OBJECT
public:
    explicit WorldTimePage(ClockModel& model, QWidget* parent = nullptr);

    // Fills the language combo box with `entries` and selects `selected` (-1: none)
    // without emitting languageChosen.
    void showLanguages(const QStringList& entries, int selected);
    // The captions changed (a language): the Units group makes room for its texts and the
    // three date fields are named after their captions again, for screen readers.
    void captionsChanged();

signals:
    // The user picked entry `index` of the language combo box.
    void languageChosen(int index);

private:
    void buildStartBox();
    void buildUnitsBox();
    // Keeps the designed places where the texts fit; wider texts widen their column and
    // the group grows to the left, its right edge staying.
    void layoutUnitsBox();
    void nameDateFields();
    // The unit words of the system not chosen are greyed.
    void greyOtherUnitWords(Units chosen);
    void followOptions(const ClockOptions& options);
    QDateTimeEdit* makePicker(const QString& name, LocalDateTime ClockOptions::*field);

    ClockModel& model_;
    QGroupBox* worldTimeStartBox_ = nullptr;
    QButtonGroup* startGroup_ = nullptr;
    std::array<QRadioButton*, 16> startButtons_{};  // button i sets WorldTimeStart i + 1
    // Every picker with the date it edits (made by makePicker).
    struct Picker {
        QDateTimeEdit* edit;
        LocalDateTime ClockOptions::*field;
    };
    std::vector<Picker> pickers_;
    QDateTimeEdit* birthdayPicker_ = nullptr;
    QDateTimeEdit* lastPeriodPicker_ = nullptr;
    QDateTimeEdit* periodBeforeLastPicker_ = nullptr;
    QLabel* lastPeriodCaption_ = nullptr;
    QLabel* periodBeforeLastCaption_ = nullptr;
    QCheckBox* dateOnlyBox_ = nullptr;
    QLabel* languageCaption_ = nullptr;
    QComboBox* languageBox_ = nullptr;
    QGroupBox* unitsBox_ = nullptr;
    QRadioButton* metricButton_ = nullptr;
    QRadioButton* imperialButton_ = nullptr;
    // The unit words: Kilometers, Liters, Kilogramms and Miles, Gallons, Pounds.
    std::array<QLabel*, 3> metricWords_{};
    std::array<QLabel*, 3> imperialWords_{};
};
