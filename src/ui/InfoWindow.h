#pragma once
#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>

#include "options/ClockOptions.h"
#include "statistics/LifeStatistics.h"
#include "platform/Timer.h"

class IClock;
class OptionMenu;
class TabStrip;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The information window: the world-time, units and language settings and nine tabs of
// life statistics. Its setting controls are a view of ClockOptions: a change writes the
// options at once, and refreshFromOptions() shows them again after a load.
// A dialog so that Enter presses the default (close) button.
class InfoWindow : public QDialog {
    Q_OBJECT
public:
    InfoWindow(QWidget* owner, ClockOptions* options, const IClock* clock);
    ~InfoWindow() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormHide();
    void RadioButton1Click();
    void BitBtn1Click();
    void Timer1Timer();
    void Timer2Timer();

    // Called on every face tick with the world time's elapsed seconds: keeps IS1 in step
    // with the window and, while it is shown, refreshes the value texts.
    void UpdateLifeStatistics(int64_t ElapsedSeconds);
    // The controls show the options again (after the registry or a settings file set them).
    void refreshFromOptions();

    // One step of a pulse level: +12 while rising until above 220, -12 while falling until 12 or less.
    static void stepPulse(int32_t& level, bool& rising);

    // State.
    bool Shown = false;
    int32_t PulseRed = 0, PulseGreen = 0, PulseBlue = 0;
    bool RedRising = true, GreenRising = true, BlueRising = true;
    QStringList LanguageFiles;
    ::OptionMenu* OptionMenu = nullptr;  // not owned
    NumberMarks Marks = NumberMarks::user();

    // Components.
    TabStrip* PageControl1 = nullptr;
    std::array<QWidget*, 10> TabSheets{};
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    std::array<QRadioButton*, 16> rb{};  // rb[0] is rb1
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QDateTimeEdit* DateTimePicker3 = nullptr;
    QLabel* Label150 = nullptr;
    QLabel* Label151 = nullptr;
    QCheckBox* cdo = nullptr;
    QLabel* Label154 = nullptr;
    QComboBox* CBLang = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    // The unit words: Kilometers, Liters, Kilogramms, Miles, Gallons, Pounds.
    std::array<QLabel*, 3> MetricWords{};
    std::array<QLabel*, 3> ImperialWords{};
    QLabel* Label143 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // Row captions and value texts of the statistics, in the order of statisticRows().
    std::array<QLabel*, kStatisticRowCount> CaptionLabels{};
    std::array<QLabel*, kStatisticRowCount> ValueLabels{};

    Timer Timer1{200, true};
    Timer Timer2{300, true};

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildOptionsTab(QWidget* page);
    void buildStatisticsTabs();
    void layoutBottom();
    void unitsChanged();
    void applyPulseColours(bool everyValue);

    ClockOptions* options_;
    const IClock* clock_;
    QButtonGroup* startGroup_ = nullptr;
    bool refreshing_ = false;
    bool pulsed_ = false;  // the design colours stay until the first pulse tick
    std::array<int, kStatisticRowCount> rowPage_{};  // tab index of each value text
};
