#pragma once
#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>

#include "lang/LanguageApplier.h"
#include "options/ClockModel.h"
#include "statistics/LifeStatistics.h"

class IClock;
class TabStrip;
class PulseLabel;
class ValueColumn;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// The information window: the world-time, units and language settings and nine tabs of
// life statistics. Its setting controls are a view of ClockOptions: a change writes the
// options at once, and refreshFromOptions() shows them again after a load.
// A dialog so that Enter presses the default (close) button.
// The controls keep the object names that language files look them up by.
class InfoWindow : public QDialog, public CaptionTargets {
    Q_OBJECT
public:
    InfoWindow(QWidget* parent, ClockModel& model, const IClock* clock);

    // CaptionTargets: a page's caption goes to its tab in the tab strip; after a language
    // the Units group makes room for its texts.
    bool setCaption(const QString& name, const QString& text) override;
    void captionsChanged() override;

    // Called on every face tick with the world time's elapsed seconds: while the window is
    // shown, the value texts in view are refreshed.
    void updateLifeStatistics(int64_t elapsedSeconds);
    // The controls show the options again (after the store or a settings file set them).
    void refreshFromOptions();
    // The language list: fills the language combo box with `entries` and selects `selected`
    // (-1: none) without emitting languageChosen.
    void showLanguages(const QStringList& entries, int selected);
    // The three date fields are named after their captions for screen readers (again after
    // a language changed the captions).
    void nameDateFields();

    // One step of a pulse level: +12 while rising until above 220, -12 while falling until 12 or less.
    static void stepPulse(int32_t& level, bool& rising);

    // The number marks used for value texts (the user's locale unless set).
    void setNumberMarks(const NumberMarks& marks);

    // The value text of statistic row `row` (in the order of statisticRows()) as it is
    // shown; only the rows of the tab in view are refreshed.
    QString statisticText(int row) const;
    // The widget that draws the value texts of tab `page` (null for the Options tab).
    ValueColumn* valueColumn(int page) const { return valueColumns_.at(static_cast<size_t>(page)); }

signals:
    // The user picked entry `index` of the language combo box.
    void languageChosen(int index);
    // The user closed the window (its button, the window manager, Escape).
    void shownChanged(bool shown);
    // The window stands somewhere else.
    void moved(QPoint topLeft);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void reject() override;

private:
    void buildOptionsTab(QWidget* page);
    void buildStatisticsTabs();
    void layoutBottom();
    // Keeps the designed places where the texts fit; wider texts widen their column and
    // the group grows to the left, its right edge staying.
    void layoutUnitsBox();
    void resetPulse();
    void onShown();
    void onHidden();
    void unitsChanged();
    void greyOtherUnitWords();
    void onPulseTick();
    void onGreenPulseTick();
    void applyPulseColours();
    void onTabChanged();
    void refreshValuesInView();

    ClockModel& model_;
    const ClockOptions* options_;
    const IClock* clock_;
    NumberMarks marks_ = NumberMarks::user();

    bool shown_ = false;
    // Colour levels of the warning line and the value texts; red and blue step together.
    int32_t pulseRed_ = 0, pulseGreen_ = 0, pulseBlue_ = 0;
    bool redRising_ = true, greenRising_ = true, blueRising_ = true;
    bool pulsed_ = false;  // the design colours stay until the first pulse tick
    QTimer* pulseTimer_ = nullptr;       // red and blue, 200 ms
    QTimer* greenPulseTimer_ = nullptr;  // green, 300 ms

    TabStrip* tabs_ = nullptr;
    std::array<QWidget*, 10> pages_{};
    QGroupBox* worldTimeStartBox_ = nullptr;
    QButtonGroup* startGroup_ = nullptr;
    std::array<QRadioButton*, 16> startButtons_{};  // button i sets WorldTimeStart i + 1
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
    PulseLabel* warningLabel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    // Row captions of the statistics, in the order of statisticRows(); the language files
    // retitle them by name.
    std::array<QLabel*, kStatisticRowCount> statisticCaptions_{};
    // The value texts: one column per statistics tab, and where each row of
    // statisticRows() lies in them.
    std::array<ValueColumn*, 10> valueColumns_{};
    struct ValuePlace {
        int page = 0;
        int row = 0;
    };
    std::array<ValuePlace, kStatisticRowCount> valuePlaces_{};
    // What the last refresh showed, so that a tab coming into view shows the same time.
    bool statisticsRefreshed_ = false;
    int64_t lastElapsedSeconds_ = 0;
    bool lastMetric_ = true;
    bool refreshing_ = false;
};
