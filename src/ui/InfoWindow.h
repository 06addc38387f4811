#pragma once
#include <QDialog>
#include <QPoint>
#include <QSize>
#include <cstdint>

#include "lang/LanguageLookup.h"
#include "statistics/LifeStatistics.h"

class ClockModel;
class ColourPulse;
class IClock;
class PulseLabel;
class QPushButton;
class QScrollArea;
class StatisticsPages;
class TabStrip;
class ValueColumn;
class WorldTimePage;

// The information window: ten tabs (the world-time options page and nine tabs of life
// statistics), the pulsing warning line and the "Exit!" button. It is shown and hidden by
// its owner as the model says; the user's own close (the button, Enter, Escape, the window
// manager's close) hides it and is reported through shownChanged(false).
// A dialog so that Enter presses the default (close) button.
// The controls keep the object names that language files look them up by.
class InfoWindow : public QDialog {
    Q_OBJECT
public:
    // Where the window stands before it was ever placed elsewhere.
    static constexpr QPoint kFirstPlace{120, 80};

    // The size the window asks for; it shrinks (its pages scroll) to fit a smaller screen.
    static constexpr QSize kPreferredSize{719, 559};

    InfoWindow(ClockModel& model, const IClock* clock);
    ~InfoWindow() override;

    // Called on every face tick with the world time's elapsed seconds: while the window is
    // shown, the values of the tab in view are refreshed (in the model's units).
    void updateLifeStatistics(int64_t elapsedSeconds);
    // Every text of the window from a language, found by the key table's object names; the
    // Units group then makes room for its texts and the date fields take their new names.
    void retitle(const LanguageLookup& texts);

    // The number marks used for value texts (the user's locale unless set).
    void setNumberMarks(const NumberMarks& marks);
    // The value text of statistic row `row` (in the order of statisticRows()) as it is
    // shown; only the rows of the tab in view are refreshed.
    QString statisticText(int row) const;
    // The widget that draws the value texts of tab `page` (null for the Options tab).
    ValueColumn* valueColumn(int page) const;
    WorldTimePage* worldTimePage() const { return worldTimePage_; }

signals:
    // The user showed or closed the window (never a show or hide by code).
    void shownChanged(bool shown);
    // The window now stands at `topLeft` (its frame's top-left corner, as pos()).
    void moved(QPoint topLeft);

public slots:
    // Escape (and QDialog's close): the user's close.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void layoutBottom();
    void closeByUser();
    // The pulse's colours on the warning line and the values in view; repainted at once, or
    // with the window's next repaint.
    enum class Repaint { Now, Later };
    void applyPulseColours(Repaint when);
    // A control's caption by its object name: a tab's text, a label's, a button's or a
    // group box's title. False when the window has no such control.
    bool setCaption(const QString& name, const QString& text);

    ClockModel& model_;
    QScrollArea* pagesView_ = nullptr;
    TabStrip* tabs_ = nullptr;
    WorldTimePage* worldTimePage_ = nullptr;
    StatisticsPages* statistics_ = nullptr;
    ColourPulse* pulse_ = nullptr;
    PulseLabel* warningLabel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
