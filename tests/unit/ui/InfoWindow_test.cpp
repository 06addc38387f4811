#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "ui/OptionMenu.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "TestSupport.h"
#include "ui/TabStrip.h"
#include "ui/InfoWindow.h"
#include "ui/ColourPulse.h"
#include "ui/WorldTimePage.h"
#include "options/ClockModel.h"
#include "ui/ValueColumn.h"
#include "ui/PulseLabel.h"
#include "ui/FaceView.h"
#include "platform/RegistryStore.h"
#include <QSignalSpy>
#include <QTest>
#include <QPaintEvent>
#include <QPainter>
#include "lang/LanguageFile.h"
#include "platform/LocaleFormats.h"
#include "PrintQString.h"

namespace {
const NumberMarks kEnglish{QLatin1Char(','), QLatin1Char('.')};

// The window's own timer: the colour pulse's, every 200 ms, by its object name.
QTimer* pulseTimer(const QObject& window) {
    QTimer* t = window.findChild<QTimer*>("pulseTimer");
    return t && t->interval() == 200 ? t : nullptr;
}

// One tick, as the timer would give it.
void tick(QTimer* timer) {
    ASSERT_NE(timer, nullptr);
    QMetaMethod::fromSignal(&QTimer::timeout).invoke(timer, Qt::DirectConnection);
}

// Controls are found by the object names the language files use.
class InfoWindowTest : public ::testing::Test {
protected:
    InfoWindowTest() : info(model, &clock) { info.setNumberMarks(kEnglish); }
    template <class T = QWidget>
    T* child(const QString& name) {
        T* w = info.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLabel* label(const char* name) { return child<QLabel>(name); }
    TabStrip* tabs() { return child<TabStrip>("PageControl1"); }
    QWidget* page(int index) { return tabs()->page(index); }
    QRadioButton* startButton(int worldTimeStart) { return child<QRadioButton>(QString("rb%1").arg(worldTimeStart)); }
    QDateTimeEdit* picker(const char* name) { return child<QDateTimeEdit>(name); }
    QCheckBox* dateOnly() { return child<QCheckBox>("cdo"); }
    QComboBox* languages() { return child<QComboBox>("CBLang"); }
    QRadioButton* metric() { return child<QRadioButton>("RadioButton1"); }
    QRadioButton* imperial() { return child<QRadioButton>("RadioButton2"); }
    QLabel* warning() { return label("Label143"); }
    QPushButton* closeButton() { return child<QPushButton>("BitBtn1"); }
    std::vector<QLabel*> captionLabels() {
        std::vector<QLabel*> labels;
        for (const StatisticRow& r : statisticRows()) labels.push_back(label(r.captionLabel));
        return labels;
    }
    // The shown value text of the row the table names by `valueLabel`.
    QString value(const char* valueLabel) { return info.statisticText(rowOf(valueLabel)); }
    static int rowOf(const char* valueLabel) {
        const auto& rows = statisticRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (QLatin1String(rows[i].valueLabel) == QLatin1String(valueLabel)) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << valueLabel;
        return 0;
    }
    // The tab that shows a row, as the table orders them.
    int pageOf(const char* valueLabel) {
        int page = 0;
        QString tab;
        for (int i = 0; i <= rowOf(valueLabel); ++i)
            if (tab != QLatin1String(statisticRows()[static_cast<size_t>(i)].tab)) {
                tab = QLatin1String(statisticRows()[static_cast<size_t>(i)].tab);
                ++page;
            }
        return page;
    }
    void showTabOf(const char* valueLabel) { tabs()->setCurrentIndex(pageOf(valueLabel)); }

    const ClockOptions& options() const { return model.options(); }

    ClockModel model;
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    InfoWindow info;
};
}  // namespace

TEST_F(InfoWindowTest, HasItsComponentsNamesAndTexts) {
    EXPECT_EQ(info.objectName(), "Form3");
    EXPECT_EQ(info.windowTitle(), "Information / Settings");
    EXPECT_EQ(info.size(), QSize(719, 559));
    EXPECT_NEAR(info.windowOpacity(), 230.0 / 255.0, 0.005);
    // A normal window of its own: the window manager's close button, a task-bar entry, and
    // nothing that keeps it with the clock above the other windows.
    EXPECT_EQ(info.windowType(), Qt::Window);
    EXPECT_EQ(info.parent(), nullptr);
    EXPECT_FALSE(info.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(info.isVisible());
    for (int i = 1; i <= 16; ++i) ASSERT_NE(startButton(i), nullptr) << i;
    for (const char* name : {"PageControl1", "GroupBox1", "GroupBox2", "cdo", "CBLang", "RadioButton1",
                             "RadioButton2", "Label143", "Label150", "Label151", "Label154", "BitBtn1",
                             "DateTimePicker1", "DateTimePicker2", "DateTimePicker3"})
        EXPECT_NE(info.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(startButton(2)->isChecked());
    EXPECT_TRUE(metric()->isChecked());
    EXPECT_EQ(languages()->count(), 1);
    EXPECT_EQ(languages()->itemText(0), "English (Default)");
    EXPECT_FALSE(languages()->isEditable());
    EXPECT_TRUE(closeButton()->isDefault());
    EXPECT_EQ(closeButton()->text(), "Exit!");
    EXPECT_FALSE(closeButton()->icon().isNull());
    EXPECT_EQ(closeButton()->size(), QSize(127, 37));
    EXPECT_TRUE(warning()->wordWrap());
    EXPECT_TRUE(warning()->font().bold());

    const QStringList tabCaptions = {"Options", "Common", "Body", "Earth", "Space", "Periodical",
                                     "Animal Life", "Animal's Paths", "Paths", "Kitchen"};
    ASSERT_EQ(tabs()->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(tabs()->tabButton(i)->text(), tabCaptions[i]);
        EXPECT_EQ(page(i)->objectName(), QString("TabSheet%1").arg(i + 1));
        EXPECT_FALSE(tabs()->tabButton(i)->icon().pixmap(32, 32).toImage().isNull());
    }
    // Every value text waits for the first refresh. Each statistics tab has one column of
    // bold values; each caption is right-aligned on the row of its value, left of the column.
    EXPECT_EQ(info.valueColumn(0), nullptr);
    const std::vector<QLabel*> captions = captionLabels();
    std::vector<int> rowsInTab(10, 0);
    for (size_t i = 0; i < captions.size(); ++i) {
        ASSERT_NE(captions[i], nullptr) << i;
        EXPECT_EQ(info.statisticText(int(i)), "00:00:00");
        EXPECT_TRUE(captions[i]->alignment() & Qt::AlignRight);
        const int tab = pageOf(statisticRows()[i].valueLabel);
        ValueColumn* column = info.valueColumn(tab);
        ASSERT_NE(column, nullptr) << i;
        EXPECT_EQ(captions[i]->parent(), page(tab));
        EXPECT_EQ(column->parent(), page(tab));
        EXPECT_TRUE(column->font().bold());
        EXPECT_LT(captions[i]->geometry().right(), column->x());
        const QRect row = column->rowRect(rowsInTab[size_t(tab)]++).translated(column->pos());
        EXPECT_EQ(captions[i]->geometry().top(), row.top()) << i;
        EXPECT_EQ(captions[i]->height(), row.height()) << i;
    }
    for (int tab = 1; tab < 10; ++tab) EXPECT_EQ(info.valueColumn(tab)->rowCount(), rowsInTab[size_t(tab)]) << tab;
    EXPECT_EQ(label("Label153")->text(), "Bumblebee path:");
    EXPECT_EQ(label("Label153")->parent(), page(7));
    EXPECT_EQ(label("Label141")->parent(), page(9));
}

// Language files retitle controls by name: each name must stay on the control of its role.
TEST_F(InfoWindowTest, EachNameIsOnTheControlOfItsRole) {
    const auto textOf = [](QWidget* w) -> QString {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
        return "(no text)";
    };
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"GroupBox1", "Start of World's Time"},
        {"GroupBox2", "Units"},
        {"rb1", "Birthday"},
        {"rb3", "Unix' Zero Time"},
        {"rb14", "Last Female Period"},
        {"rb16", "Coca-Cola Age"},
        {"Label150", "Before the Last Female Period"},
        {"Label151", "Last Female Period"},
        {"cdo", "Use Date only (without time shift)"},
        {"Label154", "Language:"},
        {"RadioButton1", "Metric"},
        {"RadioButton2", "British / American"},
        {"Label144", "Kilometers"},
        {"Label145", "Liters"},
        {"Label146", "Kilogramms"},
        {"Label147", "Miles"},
        {"Label148", "Gallons"},
        {"Label149", "Pounds"},
        {"Label143", "Important! Specified data is APPROXIMATED! DO NOT USE IT FOR CALCULATIONS OR HEALTH!!!"},
        {"BitBtn1", "Exit!"},
    };
    for (const auto& c : cases) {
        QWidget* w = child(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(textOf(w), c.text) << c.name;
    }
}

TEST_F(InfoWindowTest, EachPickerEditsAndShowsItsOwnDate) {
    const struct {
        const char* name;
        LocalDateTime ClockOptions::*option;
    } cases[] = {
        {"DateTimePicker1", &ClockOptions::Birthday},
        {"DateTimePicker2", &ClockOptions::LastPeriod},
        {"DateTimePicker3", &ClockOptions::PeriodBeforeLast},
    };
    for (const auto& c : cases) {
        const ClockOptions before = options();
        picker(c.name)->setDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC));
        EXPECT_EQ(options().*c.option, (LocalDateTime{1999, 12, 31, 23, 59, 58})) << c.name;
        for (const auto& other : cases)
            if (other.option != c.option) {
                EXPECT_EQ(options().*other.option, before.*other.option) << c.name;
            }

        model.edit([&](ClockOptions& o) { o.*c.option = {2001, 2, 3, 4, 5, 6}; });
        EXPECT_EQ(picker(c.name)->text(), "03.02.2001 04:05:06") << c.name;
        for (const auto& other : cases)
            if (other.option != c.option) {
                EXPECT_NE(picker(other.name)->text(), "03.02.2001 04:05:06") << c.name;
            }
        model.setOptions(before);
    }
    // The caption beside each period picker names its date.
    EXPECT_EQ(label("Label151")->y(), picker("DateTimePicker2")->y() + 1);
    EXPECT_EQ(label("Label150")->y(), picker("DateTimePicker3")->y() + 1);
}

TEST_F(InfoWindowTest, OptionsTabColumnsFollowTheDesignedOrder) {
    auto y = [&](const char* name) { return child(name)->y(); };
    const std::vector<const char*> left = {"rb1", "DateTimePicker1", "rb2", "rb9", "rb15", "rb8",
                                           "rb10", "rb11", "rb14", "Label150", "Label151"};
    const std::vector<const char*> right = {"rb3", "rb4", "rb6", "rb5", "rb7", "rb12", "rb13", "rb16"};
    for (size_t i = 1; i < left.size(); ++i) EXPECT_LT(y(left[i - 1]), y(left[i])) << left[i];
    for (size_t i = 1; i < right.size(); ++i) EXPECT_LT(y(right[i - 1]), y(right[i])) << right[i];
    EXPECT_GT(startButton(3)->x(), picker("DateTimePicker2")->geometry().right());
    EXPECT_GT(picker("DateTimePicker3")->x(), label("Label150")->x());
    EXPECT_GT(dateOnly()->y(), child("GroupBox1")->geometry().bottom());
    EXPECT_GT(languages()->y(), dateOnly()->y());
    EXPECT_GT(child("GroupBox2")->x(), dateOnly()->geometry().right());
    // Nothing on the Options tab is cut off by the page at the smallest window size.
    info.show();
    QApplication::processEvents();
    const QWidget* options = page(0);
    EXPECT_LE(child("GroupBox2")->geometry().bottom(), options->height()) << options->height();
    EXPECT_LE(languages()->geometry().bottom(), options->height());
    EXPECT_LE(info.valueColumn(7)->geometry().bottom(), page(7)->height());
}

TEST_F(InfoWindowTest, GrowsWithTheWindowAndScrollsItsPagesWhenSmaller) {
    info.show();
    info.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(tabs()->width(), 1000);
    EXPECT_GT(tabs()->height(), 559 - 60 + 141);
    EXPECT_EQ(closeButton()->geometry().right(), 1000 - 6 - 1);
    EXPECT_EQ(closeButton()->geometry().bottom(), 700 - 7 - 1);
    EXPECT_GT(warning()->width(), 1000 - 127 - 40);
    EXPECT_GT(warning()->y(), tabs()->mapTo(&info, QPoint(0, tabs()->height())).y() - 1);
    // A screen smaller than the window (a large scale): the window shrinks, the pages keep
    // their size and scroll, and "Exit!" stays in view at the bottom-right corner.
    info.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(info.size(), QSize(400, 300));
    EXPECT_EQ(tabs()->size(), QSize(719, 509));
    auto* view = info.findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(closeButton()->geometry().bottom(), 300 - 7 - 1);
    EXPECT_TRUE(info.rect().contains(closeButton()->geometry()));
    // Not below what still shows the button and a part of the pages.
    info.resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(info.size(), QSize(320, 200));
}

TEST_F(InfoWindowTest, ControlsAreTheViewOfTheOptions) {
    startButton(5)->click();
    EXPECT_EQ(options().WorldTimeStart, 5);
    dateOnly()->click();
    EXPECT_TRUE(options().DateOnly);
    imperial()->click();
    EXPECT_EQ(options().Units, Units::BritishAmerican);
    QDateTimeEdit* birthday = picker("DateTimePicker1");
    birthday->setDateTime(QDateTime(QDate(1975, 3, 14), QTime(14, 30, 0), Qt::UTC));
    EXPECT_EQ(options().Birthday, (LocalDateTime{1975, 3, 14, 14, 30, 0}));
    // Field by field: the hour steps in 24-hour info, so the afternoon stays distinct.
    EXPECT_EQ(birthday->text(), "14.03.1975 14:30:00");
    EXPECT_FALSE(birthday->calendarPopup());
    birthday->setCurrentSection(QDateTimeEdit::HourSection);
    birthday->stepBy(-12);
    EXPECT_EQ(options().Birthday, (LocalDateTime{1975, 3, 14, 2, 30, 0}));
    EXPECT_EQ(birthday->text(), "14.03.1975 02:30:00");
    // The field being edited keeps its section after the model's change came back to it.
    EXPECT_EQ(birthday->currentSection(), QDateTimeEdit::HourSection);

    // A load writes the model; the controls show it, none checked included.
    model.edit([](ClockOptions& o) {
        o.WorldTimeStart = 0;
        o.DateOnly = false;
        o.Units = Units::None;
        o.LastPeriod = {2007, 1, 29, 6, 0, 0};
        o.PeriodBeforeLast = {2007, 1, 1, 18, 0, 0};
    });
    for (int i = 1; i <= 16; ++i) EXPECT_FALSE(startButton(i)->isChecked()) << i;
    EXPECT_FALSE(dateOnly()->isChecked());
    EXPECT_FALSE(metric()->isChecked());
    EXPECT_FALSE(imperial()->isChecked());
    EXPECT_EQ(picker("DateTimePicker2")->text(), "29.01.2007 06:00:00");
    EXPECT_EQ(picker("DateTimePicker3")->text(), "01.01.2007 18:00:00");
    // Showing the options changed none of them.
    EXPECT_EQ(options().WorldTimeStart, 0);
    EXPECT_EQ(options().Units, Units::None);
    EXPECT_EQ(options().LastPeriod, (LocalDateTime{2007, 1, 29, 6, 0, 0}));
    // The exclusive group works again after showing none checked.
    startButton(14)->click();
    startButton(1)->click();
    EXPECT_EQ(options().WorldTimeStart, 1);
    EXPECT_FALSE(startButton(14)->isChecked());
}

TEST_F(InfoWindowTest, UnitWordsOfTheOtherSystemAreGreyed) {
    info.show();
    auto enabled = [&](const char* word) {
        for (QLabel* l : child("GroupBox2")->findChildren<QLabel*>())
            if (l->text() == word) return l->isEnabled();
        ADD_FAILURE() << word;
        return false;
    };
    for (const char* w : {"Kilometers", "Liters", "Kilogramms"}) EXPECT_TRUE(enabled(w)) << w;
    for (const char* w : {"Miles", "Gallons", "Pounds"}) EXPECT_FALSE(enabled(w)) << w;
    imperial()->click();
    for (const char* w : {"Kilometers", "Liters", "Kilogramms"}) EXPECT_FALSE(enabled(w)) << w;
    for (const char* w : {"Miles", "Gallons", "Pounds"}) EXPECT_TRUE(enabled(w)) << w;
    metric()->click();
    EXPECT_TRUE(enabled("Liters"));
    EXPECT_FALSE(enabled("Pounds"));
}

// A screen reader reads every statistic with its caption, on tabs never opened too, as of the
// last refresh; the current time as it is read.
TEST_F(InfoWindowTest, EveryStatisticReadsItsCurrentValueWhicheverTabIsInView) {
    model.setInfoShown(false);
    info.show();
    showTabOf("Label54");
    const auto reading = [&](const char* valueLabel) {
        const StatisticRow& row = statisticRows()[static_cast<size_t>(rowOf(valueLabel))];
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label(row.captionLabel));
        EXPECT_TRUE(a) << valueLabel;
        if (!a) return std::pair<QString, QString>();
        EXPECT_EQ(a->role(), QAccessible::StaticText) << valueLabel;
        EXPECT_EQ(a->text(QAccessible::Name), label(row.captionLabel)->text()) << valueLabel;
        return std::pair(a->text(QAccessible::Name), a->text(QAccessible::Description));
    };
    // Before the first refresh it reads what is drawn.
    EXPECT_EQ(reading("Label12").second, "00:00:00");
    const struct {
        int64_t elapsed;
        const char* seconds;
        const char* distance;
    } refreshes[] = {{86400, "86,400", "4,147,200.00 km"}, {86401, "86,401", "4,147,248.00 km"}};
    for (const auto& r : refreshes) {
        info.updateLifeStatistics(r.elapsed);
        EXPECT_EQ(reading("Label12").second, r.seconds);
        EXPECT_EQ(reading("Label54").second, r.distance);
        EXPECT_EQ(value("Label12"), "00:00:00") << "a tab out of view is not drawn";
    }
    const LocalDateTime now = clock.now();
    EXPECT_EQ(reading("Label2").second, LocaleFormats::shortDate(now) + " " + LocaleFormats::longTime(now));
}

TEST_F(InfoWindowTest, RefreshWhileShownFollowsUnitsAndWritesNothing) {
    model.setInfoShown(false);
    info.show();
    showTabOf("Label54");
    const ClockOptions before = options();
    info.updateLifeStatistics(86400);
    // The tick only refreshes values: a show by code is no user's show.
    EXPECT_EQ(options(), before);
    EXPECT_EQ(value("Label54"), "4,147,200.00 km");
    // A screen reader finds each value with its caption (the drawn column has no text).
    const auto caption = [&](const char* valueLabel) {
        return label(statisticRows()[static_cast<size_t>(rowOf(valueLabel))].captionLabel);
    };
    EXPECT_EQ(caption("Label54")->accessibleDescription(), "4,147,200.00 km");
    // Only the tab in view is formatted; another one is when it comes into view, with the
    // values of the last refresh.
    EXPECT_EQ(value("Label12"), "00:00:00");
    showTabOf("Label12");
    EXPECT_EQ(value("Label12"), "86,400");
    const LocalDateTime now = clock.now();
    EXPECT_EQ(value("Label2"), LocaleFormats::shortDate(now) + " " + LocaleFormats::longTime(now));

    // The units change shows at the next refresh, not before, also on a tab coming into view.
    imperial()->click();
    showTabOf("Label54");
    EXPECT_EQ(value("Label54"), "4,147,200.00 km");
    info.updateLifeStatistics(86400);
    EXPECT_EQ(value("Label54"), "2,577,501.55 miles");
    showTabOf("Label110");
    EXPECT_EQ(value("Label110"), "120.96 m");
    showTabOf("Label28");
    EXPECT_EQ(value("Label28"), "0.42 l");

    // Both unit buttons unchecked (an empty settings file) count as British / American.
    model.edit([](ClockOptions& o) { o.Units = Units::None; });
    showTabOf("Label54");
    info.updateLifeStatistics(-86400);
    EXPECT_EQ(value("Label54"), "-2,577,501.55 miles");
}

TEST_F(InfoWindowTest, HiddenWindowRefreshesNothing) {
    info.show();
    showTabOf("Label6");
    info.updateLifeStatistics(86400);
    EXPECT_EQ(value("Label6"), "1.00");
    const QString time = value("Label2");
    closeButton()->click();
    EXPECT_FALSE(info.isVisible());
    clock.advanceSeconds(3600);
    info.updateLifeStatistics(172800);
    EXPECT_EQ(value("Label6"), "1.00");
    EXPECT_EQ(value("Label2"), time);
    // A tab coming into view while hidden shows the last refresh made while it was shown.
    showTabOf("Label54");
    EXPECT_EQ(value("Label54"), "4,147,200.00 km");
    // Shown again: fresh statistics at the next tick.
    info.show();
    showTabOf("Label6");
    info.updateLifeStatistics(172800);
    EXPECT_EQ(value("Label6"), "2.00");
    EXPECT_NE(value("Label2"), time);
}

// The user's own close, each way there is, hides the window and is reported once; a hide
// or show by code is not reported. The window writes nothing itself: the owner follows
// the report.
TEST_F(InfoWindowTest, TheUsersCloseIsReportedAndAHideByCodeIsNot) {
    std::vector<bool> reports;
    QObject::connect(&info, &InfoWindow::shownChanged, [&](bool shown) { reports.push_back(shown); });
    const ClockOptions before = options();
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"the Exit! button", [&] { closeButton()->click(); }},
        {"Enter presses the default button",
         [&] {
             dateOnly()->setFocus();
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(dateOnly(), &press);
         }},
        {"Escape",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(dateOnly(), &press);
         }},
        {"the window manager's close", [&] { info.close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        info.show();
        info.activateWindow();
        reports.clear();
        w.close();
        EXPECT_FALSE(info.isVisible());
        EXPECT_EQ(reports, std::vector<bool>{false});
    }
    // By code: nothing reported, and a close of a hidden window is none either.
    reports.clear();
    info.show();
    info.hide();
    info.close();
    info.show();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(options(), before);
}

// Where the user puts the window is reported, as its frame's top-left corner (pos()).
TEST_F(InfoWindowTest, AMoveIsReported) {
    std::vector<QPoint> moves;
    QObject::connect(&info, &InfoWindow::moved, [&](QPoint at) { moves.push_back(at); });
    info.show();
    QApplication::processEvents();
    moves.clear();
    info.move(333, 144);
    QApplication::processEvents();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), info.pos());
    EXPECT_EQ(moves.back(), QPoint(333, 144));
}

// One timer, running only while the window is shown: the pulse wakes the clock five times a
// second and no more.
TEST_F(InfoWindowTest, PulseTimerRunsOnlyWhileShown) {
    QTimer* pulse = pulseTimer(info);
    ASSERT_NE(pulse, nullptr);
    ASSERT_NE(info.findChild<ColourPulse*>(), nullptr);
    EXPECT_EQ(info.findChild<ColourPulse*>()->findChildren<QTimer*>().size(), 1) << "no second pulse timer";
    EXPECT_EQ(pulse->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(pulse->isSingleShot());
    EXPECT_FALSE(pulse->isActive()) << "created hidden";
    info.show();
    EXPECT_TRUE(pulse->isActive());
    info.hide();
    EXPECT_FALSE(pulse->isActive());
    info.show();
    EXPECT_TRUE(pulse->isActive());
}

TEST_F(InfoWindowTest, PulseStepsAndRecolours) {
    // One level from its start: up by 12 to 228, down to 12, up again.
    std::vector<int> seen;
    int32_t level = 0;
    bool rising = true;
    for (int i = 0; i < 40; ++i) {
        ColourPulse::stepPulse(level, rising);
        seen.push_back(level);
    }
    const std::vector<int> expected = {12,  24,  36,  48,  60,  72,  84,  96,  108, 120, 132, 144, 156, 168,
                                       180, 192, 204, 216, 228, 216, 204, 192, 180, 168, 156, 144, 132, 120,
                                       108, 96,  84,  72,  60,  48,  36,  24,  12,  24,  36,  48};
    EXPECT_EQ(seen, expected);

    // Hidden, nothing is recoloured. Shown, the values in view take the current colour, and
    // each tick recolours them; a tab coming into view takes it at once.
    const QColor navy(0, 0, 128);
    QTimer* pulse = pulseTimer(info);
    tick(pulse);
    tick(pulse);  // 400 ms: green has stepped once (at 300 ms)
    for (int tab = 1; tab < 10; ++tab) EXPECT_EQ(info.valueColumn(tab)->colour(), navy) << tab;
    info.show();
    EXPECT_EQ(qobject_cast<PulseLabel*>(warning())->textColour(), QColor(24, 12, 0));
    tabs()->setCurrentIndex(4);
    EXPECT_EQ(info.valueColumn(4)->colour(), QColor(0, 12, 24));
    // The show starts the rhythm anew: 200 ms on, green has not stepped again.
    tick(pulse);
    EXPECT_EQ(qobject_cast<PulseLabel*>(warning())->textColour(), QColor(36, 12, 0));
    EXPECT_EQ(info.valueColumn(4)->colour(), QColor(0, 12, 36));
    EXPECT_EQ(info.valueColumn(1)->colour(), navy) << "not in view";
    tabs()->setCurrentIndex(7);
    EXPECT_EQ(info.valueColumn(7)->colour(), QColor(0, 12, 36));
    EXPECT_EQ(captionLabels()[3]->palette().color(QPalette::WindowText), info.palette().color(QPalette::WindowText));
}

namespace {
// The pulse as the window's two timers give it: started together, red and blue stepped every
// 200 ms, green every 300 ms, a green step at the same moment as a red and blue one first;
// the colours are set at each red and blue step. A stop and a start begin both rhythms anew.
struct TwoTimerPulse {
    int32_t red = 0, green = 0, blue = 0;
    bool redRising = true, greenRising = true, blueRising = true;
    int64_t redSteps = 0, greenSteps = 0;  // since the start
    std::vector<std::pair<QColor, QColor>> colours;

    // Runs the timers from the start to `ms` after it.
    void runTo(int64_t ms) {
        for (;;) {
            const int64_t nextRed = (redSteps + 1) * 200, nextGreen = (greenSteps + 1) * 300;
            if (std::min(nextRed, nextGreen) > ms) return;
            if (nextGreen <= nextRed) {
                ColourPulse::stepPulse(green, greenRising);
                ++greenSteps;
            } else {
                ColourPulse::stepPulse(red, redRising);
                ColourPulse::stepPulse(blue, blueRising);
                ++redSteps;
                colours.push_back({QColor(red & 0xFF, green & 0xFF, 0), QColor(0, green & 0xFF, blue & 0xFF)});
            }
        }
    }
    void restart() { redSteps = greenSteps = 0; }
};
}  // namespace

// The one timer gives the colours that the two give, step by step, over runs stopped at every
// point of the rhythm and started again (a green step between the last red and blue one and
// the stop shows at the first step after the start).
TEST(ColourPulse, ColoursAreThoseOfTwoTimers) {
    struct Run {
        int steps;      // red and blue steps before the stop
        int stopAfter;  // ms after the last of them
    };
    const std::vector<Run> runs = {{23, 0},  {1, 150}, {4, 99}, {4, 100}, {4, 199}, {5, 120},
                                   {6, 199}, {7, 50},  {2, 10}, {9, 100}, {13, 180}, {40, 0}};
    int64_t now = 0;
    ColourPulse pulse(nullptr, [&now] { return now; });
    QTimer* timer = pulseTimer(pulse);
    ASSERT_NE(timer, nullptr);
    std::vector<std::pair<QColor, QColor>> seen;
    QObject::connect(&pulse, &ColourPulse::stepped,
                     [&] { seen.push_back({pulse.warningColour(), pulse.valueColour()}); });
    TwoTimerPulse reference;
    size_t steps = 0;
    for (const Run& run : runs) {
        steps += static_cast<size_t>(run.steps);
        pulse.start();
        reference.restart();
        const int64_t started = now;
        for (int i = 0; i < run.steps; ++i) {
            now += 200;
            tick(timer);
        }
        now += run.stopAfter;
        pulse.stop();
        reference.runTo(now - started);
        now += 5000;  // hidden a while: nothing steps
    }
    ASSERT_EQ(reference.colours.size(), steps);
    EXPECT_EQ(seen, reference.colours);
}

// The face tick takes the pulse along: a step due within the second half of its interval is
// taken at once, and the timer starts its interval anew from the face tick either way; the
// colours go on as the two timers give them.
TEST(ColourPulse, TheFaceTickTakesTheStepDueAboutThen) {
    int64_t now = 1000;
    ColourPulse pulse(nullptr, [&now] { return now; });
    QTimer* timer = pulseTimer(pulse);
    ASSERT_NE(timer, nullptr);
    int steps = 0;
    QObject::connect(&pulse, &ColourPulse::stepped, [&] { ++steps; });
    pulse.syncToWakeUp();
    EXPECT_EQ(steps, 0) << "not running";
    EXPECT_FALSE(pulse.isRunning());

    pulse.start();
    now += 60;
    pulse.syncToWakeUp();
    EXPECT_EQ(steps, 0) << "the step is 140 ms away";
    EXPECT_TRUE(timer->isActive());
    now += 40;
    pulse.syncToWakeUp();
    EXPECT_EQ(steps, 1) << "100 ms away: taken now";
    EXPECT_GT(timer->remainingTime(), ColourPulse::kTickMs - 50);
    now += 99;
    pulse.syncToWakeUp();
    EXPECT_EQ(steps, 1);
    now += 1;
    tick(timer);
    EXPECT_EQ(steps, 2);

    // Steps taken by the face tick or the timer count alike.
    TwoTimerPulse reference;
    reference.runTo(400);
    EXPECT_EQ(pulse.warningColour(), reference.colours.back().first);
    EXPECT_EQ(pulse.valueColour(), reference.colours.back().second);
}

// Screen readers hear the tabs as tabs (the shown one selected, a press opens its page) and
// each date field by its own caption.
TEST_F(InfoWindowTest, TabsAndDateFieldsAsScreenReadersHearThem) {
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabs());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(tabs()->tabButton(4));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), tabs()->tabButton(4)->text().remove('&'));
    EXPECT_FALSE(tab->state().selected);
    ASSERT_NE(tab->actionInterface(), nullptr);
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs()->currentIndex(), 4);
    EXPECT_TRUE(tab->state().selected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(tabs()->tabButton(0))->state().selectable);

    const struct {
        const char* picker;
        QString caption;
    } fields[] = {{"DateTimePicker1", startButton(1)->text()},
                  {"DateTimePicker2", label("Label151")->text()},
                  {"DateTimePicker3", label("Label150")->text()}};
    for (const auto& f : fields) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(picker(f.picker));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(QAccessible::Name), QString(f.caption).remove('&')) << f.picker;
        EXPECT_FALSE(f.caption.isEmpty());
    }
}

TEST_F(InfoWindowTest, TabsWrapAndSwitch) {
    info.show();
    QApplication::processEvents();
    // Ten tabs with 32-pixel icons do not fit one row of the smallest window: they wrap.
    const int firstRow = tabs()->tabButton(0)->y();
    EXPECT_GT(tabs()->tabButton(9)->y(), firstRow);
    for (int i = 0; i < 10; ++i) EXPECT_LE(tabs()->tabButton(i)->geometry().right(), tabs()->width());
    tabs()->tabButton(4)->click();
    EXPECT_EQ(tabs()->currentIndex(), 4);
    EXPECT_TRUE(label("Label53")->isVisible());
    EXPECT_TRUE(info.valueColumn(4)->isVisible());
    EXPECT_FALSE(dateOnly()->isVisible());
}

TEST_F(InfoWindowTest, LanguageListIsShownQuietlyAndPicksAreReported) {
    WorldTimePage& page = *info.worldTimePage();
    std::vector<int> chosen;
    QObject::connect(&page, &WorldTimePage::languageChosen, [&](int index) { chosen.push_back(index); });
    int activated = 0;
    QObject::connect(languages(), &QComboBox::activated, [&] { ++activated; });

    page.showLanguages({"English (Default)", "Deutsch", "Français"}, 1);
    EXPECT_EQ(languages()->count(), 3);
    EXPECT_EQ(languages()->itemText(2), "Français");
    EXPECT_EQ(languages()->currentIndex(), 1);
    page.showLanguages({"English (Default)", "Deutsch"}, -1);
    EXPECT_EQ(languages()->count(), 2);
    EXPECT_EQ(languages()->currentIndex(), -1);
    EXPECT_TRUE(chosen.empty());

    // A pick by the user: the combo box's own signal (which the language list listens to) and ours.
    page.showLanguages({"English (Default)", "Deutsch", "Français"}, 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(languages(), &down);
    EXPECT_EQ(languages()->currentIndex(), 1);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(activated, 1);
}

// The controller creates the information window, shows it through its menu entry and
// feeds it every tick.
class ClockWithInfo : public ::testing::Test {
protected:
    ClockWithInfo() : controller(services()) {
        controller.start();
        // Made right after the clock's first frame.
        EXPECT_TRUE(waitUntil([&] { return controller.infoWindow() != nullptr; }));
    }
    ClockServices services() {
        // One language file beside the program, to see the list reach the combo box.
        writeFile(folder.filePath("test.lang"),
                  "[Main]\nLanguage=Testish\n[Menu]\nExit=Quit now\n[Page1]\nrb1=Day of birth\nrb14=Latest period\n");
        ClockServices s;
        s.clock = &clock;
        s.programFolder = folder.path();
        return s;
    }
    QAction* is1() { return controller.menu()->action("IS1"); }
    bool pulseRuns() {
        QTimer* t = pulseTimer(*controller.infoWindow());
        EXPECT_NE(t, nullptr);
        return t && t->isActive();
    }
    QTemporaryDir folder;
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    ClockUnderTest controller;
};

TEST_F(ClockWithInfo, MenuEntryAndCloseButtonShowAndHide) {
    ASSERT_NE(controller.infoWindow(), nullptr);
    EXPECT_EQ(controller.infoWindow()->parent(), nullptr);
    EXPECT_TRUE(controller.infoWindow()->isVisible());  // InformationSettings is on at first start
    EXPECT_TRUE(is1()->isChecked());
    // Fed by the face tick.
    controller.onFaceTick();
    controller.infoWindow()->findChild<TabStrip*>("PageControl1")->setCurrentIndex(1);
    EXPECT_NE(controller.infoWindow()->statisticText(5), "00:00:00");

    EXPECT_TRUE(pulseRuns());
    controller.triggerMenuEntry("IS1");
    EXPECT_FALSE(controller.infoWindow()->isVisible());
    EXPECT_FALSE(controller.options().InformationSettings);
    // No pulse for a window nobody sees.
    EXPECT_FALSE(pulseRuns());
    controller.triggerMenuEntry("IS1");
    EXPECT_TRUE(controller.infoWindow()->isVisible());
    EXPECT_TRUE(pulseRuns());

    // Closed by its own button: the model, the options and the menu entry follow at once.
    controller.infoWindow()->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_FALSE(controller.infoWindow()->isVisible());
    EXPECT_FALSE(controller.model().infoShown());
    EXPECT_FALSE(controller.options().InformationSettings);
    EXPECT_FALSE(is1()->isChecked());
    // A tick changes nothing of it.
    controller.onFaceTick();
    EXPECT_FALSE(is1()->isChecked());
    EXPECT_FALSE(controller.infoWindow()->isVisible());
    controller.triggerMenuEntry("IS1");
    EXPECT_TRUE(controller.infoWindow()->isVisible());
    EXPECT_TRUE(is1()->isChecked());
    EXPECT_TRUE(controller.model().infoShown());

    // The model's change, whoever made it, shows or hides the window.
    controller.model().setInfoShown(false);
    EXPECT_FALSE(controller.infoWindow()->isVisible());
    EXPECT_FALSE(is1()->isChecked());
    controller.model().setInfoShown(true);
    EXPECT_TRUE(controller.infoWindow()->isVisible());
    EXPECT_TRUE(is1()->isChecked());
}

TEST_F(ClockWithInfo, StartChoiceMovesTheHandsAtTheNextTick) {
    controller.infoWindow()->setNumberMarks(kEnglish);
    controller.onFaceTick();
    const WorldTimeResult before = controller.lastWorldTime();
    controller.infoWindow()->findChild<QRadioButton*>("rb3")->click();  // Unix' zero time
    EXPECT_EQ(controller.lastWorldTime().ElapsedSeconds, before.ElapsedSeconds);
    controller.onFaceTick();
    const int64_t unixElapsed = int64_t(18262) * 86400 + 10 * 3600 + 30 * 60 + 15;
    EXPECT_EQ(controller.lastWorldTime().ElapsedSeconds, unixElapsed);
    controller.infoWindow()->findChild<TabStrip*>("PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(controller.infoWindow()->statisticText(5), formatNumber(double(unixElapsed), 0));
    controller.model().edit([](ClockOptions& o) { o.DateOnly = false; });  // the first-start load turns "Use Date only" on
    EXPECT_FALSE(controller.infoWindow()->findChild<QCheckBox*>("cdo")->isChecked());
    controller.infoWindow()->findChild<QRadioButton*>("rb4")->click();  // first satellite, 22:28:46: other hand angles
    controller.onFaceTick();
    EXPECT_NE(controller.lastWorldTime().HourAngle, before.HourAngle);
    EXPECT_NE(controller.lastWorldTime().MinuteAngle, before.MinuteAngle);
}

// The language list reaches the combo box, and a pick in the box retitles the menu.
TEST_F(ClockWithInfo, LanguageListAndComboBoxWorkTogether) {
    auto* combo = controller.infoWindow()->findChild<QComboBox*>("CBLang");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Testish");
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(controller.languages().selectedIndex(), 1);
    EXPECT_EQ(controller.options().LanguageName, "Testish");
    EXPECT_EQ(controller.menu()->action("Exit1")->text(), "Quit now");
    // The date fields take the new captions as their names.
    InfoWindow* info = controller.infoWindow();
    EXPECT_EQ(info->findChild<QDateTimeEdit*>("DateTimePicker1")->accessibleName(), "Day of birth");
    EXPECT_EQ(info->findChild<QDateTimeEdit*>("DateTimePicker2")->accessibleName(), "Latest period");
}

namespace {
// The regions a widget is asked to repaint.
struct PaintSpy : QObject {
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion painted;
};
}  // namespace

// One widget draws a tab's values: each text in the column's colour on its own row, over the
// background its page shows; a changed text repaints its text's rectangle (as it was and as it
// is), a changed colour the texts' rectangles, an unchanged one nothing. Every inked pixel
// lies inside those rectangles.
TEST(ValueColumn, DrawsItsRowsAndRepaintsOnlyWhatChanged) {
    QWidget page;
    page.resize(420, 140);
    ValueColumn column(&page, 20, 22);
    column.setGeometry(10, 10, 380, 64);
    QFont bold = column.font();
    bold.setBold(true);
    column.setFont(bold);
    for (const char* text : {"1,440", "86,400.00 km", "00:00:00"}) column.addRow(text);
    column.setColour(QColor(0, 0, 128));
    page.show();
    QApplication::processEvents();

    // On the screen: navy ink on each row, inside the row's text rectangle, from its left edge
    // on; the page's own background everywhere else (the column paints it itself).
    const QRect at = column.geometry();
    const QImage shot = page.screen()->grabWindow(page.winId(), at.x(), at.y(), at.width(), at.height()).toImage();
    const QColor background = page.palette().color(QPalette::Window);
    // Each text exactly as a label draws it: on the left, centred in its row.
    QImage asLabels(shot.size(), shot.format());
    asLabels.fill(background);
    {
        QPainter painter(&asLabels);
        painter.setFont(column.font());
        painter.setPen(QColor(0, 0, 128));
        for (int row = 0; row < 3; ++row)
            painter.drawText(column.rowRect(row), Qt::AlignLeft | Qt::AlignVCenter, column.text(row));
    }
    EXPECT_EQ(shot, asLabels);
    const auto isInk = [](const QColor& c) { return c.blue() > c.red() + 60; };
    for (int row = 0; row < 3; ++row) {
        const QRect r = column.rowRect(row);
        int ink = 0, left = r.right();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (isInk(shot.pixelColor(x, y))) {
                    ++ink;
                    left = std::min(left, x);
                    ASSERT_TRUE(column.textRect(row).contains(QPoint(x, y))) << row << ": " << x << "," << y;
                }
        EXPECT_GT(ink, 20) << row;
        EXPECT_LT(left, 6) << row;
        EXPECT_LT(column.textRect(row).width(), r.width() / 2) << "a text's rectangle is the text's, not the row's";
    }
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (column.textRegion().contains(QPoint(x, y))) continue;
            ASSERT_EQ(shot.pixelColor(x, y), background) << x << "," << y;
        }

    PaintSpy spy(&column);
    const QRect before = column.textRect(1);
    column.setText(1, "86,401,234.00 km");
    ASSERT_TRUE(waitUntil([&] { return !spy.painted.isEmpty(); }));
    EXPECT_GT(column.textRect(1).width(), before.width());
    EXPECT_EQ(spy.painted, QRegion(before) + column.textRect(1));
    EXPECT_EQ(column.text(1), "86,401,234.00 km");
    const QRect longer = column.textRect(1);
    spy.painted = QRegion();
    column.setText(1, "1.00 km");
    ASSERT_TRUE(waitUntil([&] { return !spy.painted.isEmpty(); }));
    EXPECT_TRUE(spy.painted.contains(longer)) << "the longer text it replaces is wiped";
    EXPECT_LT(column.textRect(1).width(), longer.width());

    spy.painted = QRegion();
    column.setText(1, "1.00 km");
    column.setColour(QColor(0, 0, 128));
    QApplication::processEvents();
    EXPECT_TRUE(spy.painted.isEmpty()) << "nothing changed";

    column.setColour(QColor(0, 24, 36));
    ASSERT_TRUE(waitUntil([&] { return !spy.painted.isEmpty(); }));
    EXPECT_EQ(spy.painted, column.textRegion());
    EXPECT_TRUE(column.recolour(QColor(0, 24, 36)).isEmpty());
}

// A clock with its own and the information window's positions stored, and the information
// window stored as shown or closed.
// The offscreen screen is 800 x 600: the stored place of the information window leaves room
// for it and a title bar.
struct StoredClock {
    explicit StoredClock(int infoShown, QPoint infoAt = {61, 4}) {
        for (auto [name, value] : {std::pair{"Top", 40}, {"Left", 30}, {"Top3", infoAt.y()}, {"Left3", infoAt.x()}})
            store.writeInteger(name, value);
        store.writeInteger("InfoSet", infoShown);
        services.clock = &clock;
        services.registry = &store;
        services.programFolder = folder.path();
    }
    QTemporaryDir folder;
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    MemoryRegistryStore store;
    ClockServices services;
};

// The clock shows first; the information window is made right after the clock's first frame
// has been painted, where it was stored, and shown as the options say.
TEST(ClockStart, InformationWindowComesRightAfterTheFirstFrame) {
    StoredClock stored(1);
    ClockUnderTest controller(stored.services);
    QSignalSpy painted(controller.window()->faceView(), &FaceView::firstFramePainted);
    controller.start();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(controller.infoWindow(), nullptr);
    // Stored before the window is made, its position is kept.
    controller.saveSettings();
    EXPECT_EQ(stored.store.readInteger("Top3"), 4);
    EXPECT_EQ(stored.store.readInteger("Left3"), 61);

    ASSERT_TRUE(waitUntil([&] { return controller.infoWindow() != nullptr; }));
    EXPECT_EQ(painted.count(), 1) << "made after the first paint, not by the fallback";
    EXPECT_TRUE(controller.infoWindow()->isVisible());
    EXPECT_EQ(controller.infoWindow()->pos(), QPoint(61, 4));
    EXPECT_TRUE(controller.menu()->action("IS1")->isChecked());
    // Its language list is the clock's.
    EXPECT_EQ(controller.infoWindow()->findChild<QComboBox*>("CBLang")->count(), controller.languages().entries().size());
}

// A clock started with the information window closed makes it only when it is asked for,
// where it was stored.
TEST(ClockStart, AClosedInformationWindowIsMadeWhenAskedFor) {
    StoredClock stored(0);
    ClockUnderTest controller(stored.services);
    QSignalSpy painted(controller.window()->faceView(), &FaceView::firstFramePainted);
    controller.start();
    ASSERT_TRUE(waitUntil([&] { return painted.count() == 1; }));
    // Past the latest moment (a second) the information window would have come.
    QTest::qWait(1200);
    EXPECT_EQ(controller.infoWindow(), nullptr);
    controller.saveSettings();
    EXPECT_EQ(stored.store.readInteger("Top3"), 4);

    controller.triggerMenuEntry("IS1");
    ASSERT_NE(controller.infoWindow(), nullptr);
    EXPECT_TRUE(controller.infoWindow()->isVisible());
    EXPECT_EQ(controller.infoWindow()->pos(), QPoint(61, 4));
    EXPECT_EQ(controller.infoWindow()->findChild<QComboBox*>("CBLang")->count(), controller.languages().entries().size());
}

// Stored where no screen is now (a monitor unplugged, values out of range): the window
// comes up wholly inside the work area, and that place is what is stored next.
TEST(ClockStart, AnInformationWindowStoredBeyondTheScreensComesWhollyOntoOne) {
    for (const QPoint at : {QPoint(1500, 100), QPoint(32767, -32767), QPoint(-900, 580)}) {
        StoredClock stored(1, at);
        ClockUnderTest controller(stored.services);
        controller.start();
        ASSERT_TRUE(waitUntil([&] { return controller.infoWindow() != nullptr; }));
        InfoWindow* info = controller.infoWindow();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(QRect(info->pos(), info->size()))) << at.x() << "," << at.y();
        controller.saveSettings();
        EXPECT_EQ(QPoint(*stored.store.readInteger("Left3"), *stored.store.readInteger("Top3")), info->pos());
    }
}

// The warning line keeps its laid-out text between pulses; it must look like the label it
// stands for, in every colour, after a new text (a language) and at every width.
TEST(PulseLabel, LooksLikeAWrappedCentredLabel) {
    QWidget window;
    QFont bold = window.font();
    bold.setBold(true);
    PulseLabel pulsing(QStringLiteral("Important! Specified data is APPROXIMATED! DO NOT USE IT FOR CALCULATIONS OR HEALTH!!!"),
                       &window);
    QLabel plain(pulsing.text(), &window);
    plain.setAlignment(Qt::AlignCenter);
    plain.setWordWrap(true);
    for (QLabel* l : {static_cast<QLabel*>(&pulsing), &plain}) {
        l->setFont(bold);
        l->resize(560, 44);
    }
    // As each looks on the window's background (the pulsing one paints that background itself).
    const auto look = [&](QLabel* l) {
        QImage shot(l->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(window.palette().color(QPalette::Window));
        l->render(&shot);
        return shot;
    };
    const auto same = [&] { return look(&pulsing) == look(&plain); };
    const auto recolour = [&](const QColor& c) {
        for (QLabel* l : {static_cast<QLabel*>(&pulsing), &plain}) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, c);
            l->setPalette(pal);
        }
    };
    EXPECT_TRUE(same());
    recolour(QColor(36, 24, 0));
    EXPECT_TRUE(same());
    for (QLabel* l : {static_cast<QLabel*>(&pulsing), &plain}) l->setText(QStringLiteral("Wichtig! Angaben sind nur NÄHERUNGSWEISE!"));
    EXPECT_TRUE(same());
    for (QLabel* l : {static_cast<QLabel*>(&pulsing), &plain}) l->resize(200, 44);
    EXPECT_TRUE(same());

    // On the screen, it has the window's background around its text.
    plain.hide();
    window.resize(300, 60);
    window.show();
    QApplication::processEvents();
    const QRect at = pulsing.geometry();
    const QImage inWindow = window.screen()->grabWindow(window.winId(), at.x(), at.y(), at.width(), at.height()).toImage();
    for (QPoint corner : {QPoint(0, 0), QPoint(inWindow.width() - 1, inWindow.height() - 1)})
        EXPECT_EQ(inWindow.pixelColor(corner), window.palette().color(QPalette::Window));
}

// A pulse repaints the warning line's lines of text, not the label: every inked pixel lies
// inside them; a new text repaints the whole label.
TEST(PulseLabel, ANewColourRepaintsTheLinesOfTextOnly) {
    QWidget window;
    window.resize(600, 60);
    PulseLabel pulsing(QStringLiteral("Important! Specified data is APPROXIMATED! DO NOT USE IT FOR CALCULATIONS OR HEALTH!!!"),
                       &window);
    QFont bold = pulsing.font();
    bold.setBold(true);
    pulsing.setFont(bold);
    pulsing.setGeometry(6, 6, 560, 44);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return !pulsing.textRegion().isEmpty(); }));

    PaintSpy spy(&pulsing);
    pulsing.setTextColour(QColor(200, 0, 0));
    ASSERT_TRUE(waitUntil([&] { return !spy.painted.isEmpty(); }));
    EXPECT_EQ(spy.painted, pulsing.textRegion());
    int covered = 0;
    for (const QRect& r : pulsing.textRegion()) covered += r.width() * r.height();
    EXPECT_LT(covered, pulsing.width() * pulsing.height() * 6 / 10);

    // On the screen, every pixel of the text's ink lies inside them, to its faintest edge:
    // what lies outside never changes with the colour.
    const QRect at = pulsing.geometry();
    const QImage shot = window.screen()->grabWindow(window.winId(), at.x(), at.y(), at.width(), at.height()).toImage();
    const QColor background = window.palette().color(QPalette::Window);
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == background) continue;
            ++ink;
            ASSERT_TRUE(pulsing.textRegion().contains(QPoint(x, y))) << x << "," << y;
        }
    EXPECT_GT(ink, 200);

    spy.painted = QRegion();
    pulsing.setText(QStringLiteral("Wichtig!"));
    ASSERT_TRUE(waitUntil([&] { return !spy.painted.isEmpty(); }));
    EXPECT_EQ(spy.painted, QRegion(pulsing.rect()));
}

// The same in the real window, with its own pulse timer: while it is shown, each pulse
// repaints the warning's lines of text and nothing else of the label.
TEST_F(InfoWindowTest, ThePulseRepaintsTheWarningsLinesOnly) {
    auto* pulsing = qobject_cast<PulseLabel*>(warning());
    ASSERT_NE(pulsing, nullptr);
    info.show();
    ASSERT_TRUE(waitUntil([&] { return !pulsing->textRegion().isEmpty(); }));
    PaintSpy spy(pulsing);
    const QColor before = pulsing->textColour();
    ASSERT_TRUE(waitUntil([&] { return pulsing->textColour() != before && !spy.painted.isEmpty(); }));
    EXPECT_EQ(spy.painted, pulsing->textRegion());
    EXPECT_NE(spy.painted, QRegion(pulsing->rect()));
}

// The language code against the real window: its tab strip is no QTabWidget.
TEST_F(InfoWindowTest, ALanguageRetitlesTheTabsOfTheRealTabStrip) {
    const LanguageLookup german = [](const QString& section, const QString& key, const QString& fallback) {
        if (key == "Name" && section == "Page1") return QStringLiteral("Optionen");
        if (key == "Name" && section == "Page10") return QStringLiteral("Küche");
        return fallback;
    };
    info.retitle(german);
    EXPECT_EQ(tabs()->tabButton(0)->text(), "Optionen");
    EXPECT_EQ(tabs()->tabButton(9)->text(), "Küche");
    EXPECT_EQ(tabs()->tabButton(1)->text(), "Common");
    info.retitle(builtInTexts());
    EXPECT_EQ(tabs()->tabButton(0)->text(), "Options");
}

// Every text of the window shows whole in English and in each shipped language; where the
// English text fits, the Units group keeps its designed place.
TEST_F(InfoWindowTest, EveryTextFitsInEachShippedLanguage) {
    info.retitle(builtInTexts());
    EXPECT_EQ(child<QGroupBox>("GroupBox2")->geometry(), QRect(388, 294, 315, 104));
    EXPECT_EQ(child<QRadioButton>("RadioButton2")->geometry(), QRect(150, 20, 160, 20));

    const QString assets = QStringLiteral(ORVANTA_ASSETS_DIR "/");
    for (const QString& language : {QString(), QStringLiteral("German.lang"), QStringLiteral("French.lang"),
                                     QStringLiteral("Russian.lang")}) {
        SCOPED_TRACE(language.isEmpty() ? std::string("English") : language.toStdString());
        info.retitle(language.isEmpty() ? builtInTexts() : readLanguageFile(assets + language));
        for (QLabel* l : info.findChildren<QLabel*>()) {
            if (l->wordWrap() || l->text().isEmpty()) continue;
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
        }
        for (QAbstractButton* b : info.findChildren<QAbstractButton*>()) {
            if (qobject_cast<QToolButton*>(b)) continue;  // the tabs size themselves
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
        }
        for (QGroupBox* g : info.findChildren<QGroupBox*>())
            EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()) + 16, g->width()) << g->objectName().toStdString();
        // The Units group keeps its right edge and stays clear of the language box.
        const QRect units = child<QGroupBox>("GroupBox2")->geometry();
        EXPECT_GE(units.left(), child<QComboBox>("CBLang")->geometry().right());
        EXPECT_EQ(units.right(), 702);
    }
}
