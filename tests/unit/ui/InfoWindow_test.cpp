#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <vector>

#include "ui/OptionMenu.h"
#include "ui/ClockWindow.h"
#include "ui/TabStrip.h"
#include "ui/InfoWindow.h"
#include "platform/LocaleFormats.h"
#include "PrintQString.h"

namespace {
const NumberMarks kEnglish{QLatin1Char(','), QLatin1Char('.')};

class InfoWindowTest : public ::testing::Test {
protected:
    InfoWindowTest() : menu(&owner), form(&owner, &options, &clock) {
        form.OptionMenu = &menu;
        form.Marks = kEnglish;
        form.Timer1.setEnabled(false);  // the pulse is stepped by hand here
        form.Timer2.setEnabled(false);
    }
    QLabel* label(const char* name) { return form.findChild<QLabel*>(name); }
    QAction* is1() { return menu.action("IS1"); }

    QWidget owner;
    ClockOptions options;
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    OptionMenu menu;
    InfoWindow form;
};
}  // namespace

TEST_F(InfoWindowTest, HasItsComponentsNamesAndTexts) {
    EXPECT_EQ(form.windowTitle(), "Information / Settings");
    EXPECT_EQ(form.size(), QSize(719, 559));
    EXPECT_EQ(form.minimumSize(), QSize(719, 559));
    EXPECT_NEAR(form.windowOpacity(), 230.0 / 255.0, 0.005);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.isVisible());
    for (int i = 1; i <= 16; ++i) ASSERT_NE(form.findChild<QRadioButton*>(QString("rb%1").arg(i)), nullptr) << i;
    for (const char* name : {"PageControl1", "GroupBox1", "GroupBox2", "cdo", "CBLang", "RadioButton1",
                             "RadioButton2", "Label143", "Label150", "Label151", "Label154", "BitBtn1",
                             "DateTimePicker1", "DateTimePicker2", "DateTimePicker3"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(form.rb[1]->isChecked());
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_EQ(form.CBLang->count(), 1);
    EXPECT_EQ(form.CBLang->itemText(0), "English (Default)");
    EXPECT_FALSE(form.CBLang->isEditable());
    EXPECT_TRUE(form.BitBtn1->isDefault());
    EXPECT_EQ(form.BitBtn1->text(), "Exit!");
    EXPECT_FALSE(form.BitBtn1->icon().isNull());
    EXPECT_EQ(form.BitBtn1->size(), QSize(127, 37));
    EXPECT_TRUE(form.Label143->wordWrap());
    EXPECT_TRUE(form.Label143->font().bold());

    const QStringList tabs = {"Options", "Common", "Body", "Earth", "Space", "Periodical",
                              "Animal Life", "Animal's Paths", "Paths", "Kitchen"};
    ASSERT_EQ(form.PageControl1->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(form.PageControl1->tabButton(i)->text(), tabs[i]);
        EXPECT_EQ(form.PageControl1->page(i)->objectName(), QString("TabSheet%1").arg(i + 1));
        EXPECT_FALSE(form.PageControl1->tabButton(i)->icon().pixmap(32, 32).toImage().isNull());
    }
    // Every value text waits for the first refresh; captions are right-aligned beside it.
    for (size_t i = 0; i < form.ValueLabels.size(); ++i) {
        EXPECT_EQ(form.ValueLabels[i]->text(), "00:00:00");
        EXPECT_TRUE(form.ValueLabels[i]->font().bold());
        EXPECT_TRUE(form.CaptionLabels[i]->alignment() & Qt::AlignRight);
        EXPECT_EQ(form.CaptionLabels[i]->parent(), form.ValueLabels[i]->parent());
        EXPECT_LT(form.CaptionLabels[i]->geometry().right(), form.ValueLabels[i]->x());
    }
    EXPECT_EQ(label("Label153")->text(), "Bumblebee path:");
    EXPECT_EQ(label("Label152")->parent(), form.TabSheets[7]);
    EXPECT_EQ(label("Label142")->parent(), form.TabSheets[9]);
}

TEST_F(InfoWindowTest, OptionsTabColumnsFollowTheDesignedOrder) {
    auto y = [&](const char* name) { return form.findChild<QWidget*>(name)->y(); };
    const std::vector<const char*> left = {"rb1", "DateTimePicker1", "rb2", "rb9", "rb15", "rb8",
                                           "rb10", "rb11", "rb14", "Label150", "Label151"};
    const std::vector<const char*> right = {"rb3", "rb4", "rb6", "rb5", "rb7", "rb12", "rb13", "rb16"};
    for (size_t i = 1; i < left.size(); ++i) EXPECT_LT(y(left[i - 1]), y(left[i])) << left[i];
    for (size_t i = 1; i < right.size(); ++i) EXPECT_LT(y(right[i - 1]), y(right[i])) << right[i];
    EXPECT_GT(form.rb[2]->x(), form.DateTimePicker2->geometry().right());
    EXPECT_GT(form.DateTimePicker3->x(), form.Label150->x());
    EXPECT_GT(form.cdo->y(), form.GroupBox1->geometry().bottom());
    EXPECT_GT(form.CBLang->y(), form.cdo->y());
    EXPECT_GT(form.GroupBox2->x(), form.cdo->geometry().right());
    // Nothing on the Options tab is cut off by the page at the smallest window size.
    form.show();
    QApplication::processEvents();
    const QWidget* page = form.TabSheets[0];
    EXPECT_LE(form.GroupBox2->geometry().bottom(), page->height()) << page->height();
    EXPECT_LE(form.CBLang->geometry().bottom(), page->height());
    EXPECT_LE(label("Label110")->geometry().bottom(), form.TabSheets[7]->height());
}

TEST_F(InfoWindowTest, GrowsWithTheWindowAndKeepsItsMinimum) {
    form.show();
    form.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(form.PageControl1->width(), 1000);
    EXPECT_GT(form.PageControl1->height(), 559 - 60 + 141);
    EXPECT_EQ(form.BitBtn1->geometry().right(), 1000 - 6 - 1);
    EXPECT_EQ(form.BitBtn1->geometry().bottom(), 700 - 7 - 1);
    EXPECT_GT(form.Label143->width(), 1000 - 127 - 40);
    EXPECT_GT(form.Label143->y(), form.PageControl1->geometry().bottom());
    form.resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(719, 559));
}

TEST_F(InfoWindowTest, ControlsAreTheViewOfTheOptions) {
    form.rb[4]->click();
    EXPECT_EQ(options.WorldTimeStart, 5);
    form.cdo->click();
    EXPECT_TRUE(options.DateOnly);
    form.RadioButton2->click();
    EXPECT_EQ(options.Units, Units::BritishAmerican);
    form.DateTimePicker1->setDateTime(QDateTime(QDate(1975, 3, 14), QTime(14, 30, 0), Qt::UTC));
    EXPECT_EQ(options.Birthday, (LocalDateTime{1975, 3, 14, 14, 30, 0}));
    // Field by field: the hour steps in 24-hour form, so the afternoon stays distinct.
    EXPECT_EQ(form.DateTimePicker1->text(), "14.03.1975 14:30:00");
    EXPECT_FALSE(form.DateTimePicker1->calendarPopup());
    form.DateTimePicker1->setCurrentSection(QDateTimeEdit::HourSection);
    form.DateTimePicker1->stepBy(-12);
    EXPECT_EQ(options.Birthday, (LocalDateTime{1975, 3, 14, 2, 30, 0}));
    EXPECT_EQ(form.DateTimePicker1->text(), "14.03.1975 02:30:00");

    // A load writes the options; the controls show them again, none checked included.
    options.WorldTimeStart = 0;
    options.DateOnly = false;
    options.Units = Units::None;
    options.LastPeriod = {2007, 1, 29, 6, 0, 0};
    options.PeriodBeforeLast = {2007, 1, 1, 18, 0, 0};
    form.refreshFromOptions();
    for (QRadioButton* b : form.rb) EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(form.cdo->isChecked());
    EXPECT_FALSE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.RadioButton2->isChecked());
    EXPECT_EQ(form.DateTimePicker2->text(), "29.01.2007 06:00:00");
    EXPECT_EQ(form.DateTimePicker3->text(), "01.01.2007 18:00:00");
    // Showing the options changed none of them.
    EXPECT_EQ(options.WorldTimeStart, 0);
    EXPECT_EQ(options.Units, Units::None);
    EXPECT_EQ(options.LastPeriod, (LocalDateTime{2007, 1, 29, 6, 0, 0}));
    // The exclusive group works again after showing none checked.
    form.rb[13]->click();
    form.rb[0]->click();
    EXPECT_EQ(options.WorldTimeStart, 1);
    EXPECT_FALSE(form.rb[13]->isChecked());
}

TEST_F(InfoWindowTest, UnitWordsOfTheOtherSystemAreGreyed) {
    form.show();
    auto enabled = [&](const char* word) {
        for (QLabel* l : form.MetricWords)
            if (l->text() == word) return l->isEnabled();
        for (QLabel* l : form.ImperialWords)
            if (l->text() == word) return l->isEnabled();
        ADD_FAILURE() << word;
        return false;
    };
    for (const char* w : {"Kilometers", "Liters", "Kilogramms"}) EXPECT_TRUE(enabled(w)) << w;
    for (const char* w : {"Miles", "Gallons", "Pounds"}) EXPECT_FALSE(enabled(w)) << w;
    form.RadioButton2->click();
    for (const char* w : {"Kilometers", "Liters", "Kilogramms"}) EXPECT_FALSE(enabled(w)) << w;
    for (const char* w : {"Miles", "Gallons", "Pounds"}) EXPECT_TRUE(enabled(w)) << w;
    form.RadioButton1->click();
    EXPECT_TRUE(enabled("Liters"));
    EXPECT_FALSE(enabled("Pounds"));
}

TEST_F(InfoWindowTest, RefreshWhileShownFollowsUnitsAndKeepsIS1InStep) {
    is1()->setChecked(false);
    options.InformationSettings = false;
    form.show();
    ASSERT_TRUE(form.Shown);
    form.UpdateLifeStatistics(86400);
    EXPECT_TRUE(is1()->isChecked());
    EXPECT_TRUE(options.InformationSettings);
    EXPECT_EQ(label("Label54")->text(), "4,147,200.00 km");
    EXPECT_EQ(label("Label12")->text(), "86,400");
    const LocalDateTime now = clock.now();
    EXPECT_EQ(label("Label2")->text(), LocaleFormats::shortDate(now) + " " + LocaleFormats::longTime(now));

    // The units change shows at the next refresh, not before.
    form.RadioButton2->click();
    EXPECT_EQ(label("Label54")->text(), "4,147,200.00 km");
    form.UpdateLifeStatistics(86400);
    EXPECT_EQ(label("Label54")->text(), "2,577,501.55 miles");
    EXPECT_EQ(label("Label110")->text(), "120.96 m");
    EXPECT_EQ(label("Label28")->text(), "0.42 l");

    // Both unit buttons unchecked (an empty settings file) count as British / American.
    options.Units = Units::None;
    form.refreshFromOptions();
    form.UpdateLifeStatistics(-86400);
    EXPECT_EQ(label("Label54")->text(), "-2,577,501.55 miles");
}

TEST_F(InfoWindowTest, HiddenWindowWritesNothingAndUnchecksIS1) {
    form.show();
    form.UpdateLifeStatistics(86400);
    form.BitBtn1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Shown);
    EXPECT_TRUE(is1()->isChecked());  // not before the next tick
    label("Label6")->setText("kept");
    clock.advanceSeconds(3600);
    form.UpdateLifeStatistics(172800);
    EXPECT_EQ(label("Label6")->text(), "kept");
    EXPECT_EQ(label("Label54")->text(), "4,147,200.00 km");
    EXPECT_FALSE(is1()->isChecked());
    EXPECT_FALSE(options.InformationSettings);
    // Shown again: fresh statistics at the next tick.
    form.show();
    form.UpdateLifeStatistics(172800);
    EXPECT_EQ(label("Label6")->text(), "2.00");
    EXPECT_TRUE(is1()->isChecked());
}

TEST_F(InfoWindowTest, EnterPressesTheCloseButton) {
    form.show();
    form.activateWindow();
    form.cdo->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.cdo, &press);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Shown);
}

TEST_F(InfoWindowTest, PulseStepsAndRecolours) {
    // One level from its start: up by 12 to 228, down to 12, up again.
    std::vector<int> seen;
    int32_t level = 0;
    bool rising = true;
    for (int i = 0; i < 40; ++i) {
        InfoWindow::stepPulse(level, rising);
        seen.push_back(level);
    }
    const std::vector<int> expected = {12,  24,  36,  48,  60,  72,  84,  96,  108, 120, 132, 144, 156, 168,
                                       180, 192, 204, 216, 228, 216, 204, 192, 180, 168, 156, 144, 132, 120,
                                       108, 96,  84,  72,  60,  48,  36,  24,  12,  24,  36,  48};
    EXPECT_EQ(seen, expected);

    // Timer2 steps green only; the colours change at the next Timer1 tick.
    const QColor navy(0, 0, 128);
    form.Timer2Timer();
    form.Timer2Timer();
    EXPECT_EQ(form.PulseGreen, 24);
    // Hidden, the levels run on and nothing is recoloured.
    form.Timer1Timer();
    form.Timer1Timer();
    EXPECT_EQ(form.PulseRed, 24);
    EXPECT_EQ(form.PulseBlue, 24);
    EXPECT_EQ(form.ValueLabels[5]->palette().color(QPalette::WindowText), navy);
    // Shown, every value text takes the current colour, and each tick recolours the texts in view.
    form.show();
    EXPECT_EQ(form.Label143->palette().color(QPalette::WindowText), QColor(24, 24, 0));
    for (QLabel* l : form.ValueLabels) EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 24, 24));
    form.PageControl1->setCurrentIndex(4);
    form.Timer1Timer();
    EXPECT_EQ(form.PulseRed, 36);
    EXPECT_EQ(form.PulseBlue, 36);
    EXPECT_EQ(form.Label143->palette().color(QPalette::WindowText), QColor(36, 24, 0));
    EXPECT_EQ(label("Label54")->palette().color(QPalette::WindowText), QColor(0, 24, 36));
    form.PageControl1->setCurrentIndex(7);
    EXPECT_EQ(label("Label110")->palette().color(QPalette::WindowText), QColor(0, 24, 36));
    EXPECT_EQ(form.CaptionLabels[3]->palette().color(QPalette::WindowText),
              form.palette().color(QPalette::WindowText));
}

TEST_F(InfoWindowTest, TabsWrapAndSwitch) {
    form.show();
    QApplication::processEvents();
    // Ten tabs with 32-pixel icons do not fit one row of the smallest window: they wrap.
    const int firstRow = form.PageControl1->tabButton(0)->y();
    EXPECT_GT(form.PageControl1->tabButton(9)->y(), firstRow);
    for (int i = 0; i < 10; ++i)
        EXPECT_LE(form.PageControl1->tabButton(i)->geometry().right(), form.PageControl1->width());
    form.PageControl1->tabButton(4)->click();
    EXPECT_EQ(form.PageControl1->currentIndex(), 4);
    EXPECT_TRUE(label("Label54")->isVisible());
    EXPECT_FALSE(form.cdo->isVisible());
}

// The clock window creates the information window, shows it by IS1 and feeds it every tick.
class ClockWithInfo : public ::testing::Test {
protected:
    ClockWithInfo() : form(services()) { form.FormCreate(); }
    ClockServices services() {
        ClockServices s;
        s.clock = &clock;
        return s;
    }
    QAction* is1() { return form.PopupMenu1()->action("IS1"); }
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    ClockWindow form;
};

TEST_F(ClockWithInfo, MenuEntryAndCloseButtonShowAndHide) {
    ASSERT_NE(form.Form3, nullptr);
    EXPECT_EQ(form.Form3->parent(), &form);
    EXPECT_EQ(form.Form3->OptionMenu, form.PopupMenu1());
    EXPECT_TRUE(form.Form3->isVisible());  // InformationSettings is on at first start
    EXPECT_TRUE(is1()->isChecked());
    EXPECT_NE(form.Form3->findChild<QLabel*>("Label12")->text(), "00:00:00");

    EXPECT_TRUE(form.Form3->Timer1.enabled() && form.Form3->Timer2.enabled());
    form.clickMenu("IS1");
    EXPECT_FALSE(form.Form3->isVisible());
    EXPECT_FALSE(form.Options.InformationSettings);
    // No pulse for a window nobody sees.
    EXPECT_FALSE(form.Form3->Timer1.enabled() || form.Form3->Timer2.enabled());
    form.clickMenu("IS1");
    EXPECT_TRUE(form.Form3->isVisible());
    EXPECT_TRUE(form.Form3->Timer1.enabled() && form.Form3->Timer2.enabled());

    form.Form3->BitBtn1->click();
    EXPECT_FALSE(form.Form3->isVisible());
    EXPECT_TRUE(is1()->isChecked());
    form.Timer1Timer();
    EXPECT_FALSE(is1()->isChecked());
    EXPECT_FALSE(form.Options.InformationSettings);
    form.clickMenu("IS1");
    EXPECT_TRUE(form.Form3->isVisible());
    EXPECT_TRUE(is1()->isChecked());
}

TEST_F(ClockWithInfo, StartChoiceMovesTheHandsAtTheNextTick) {
    form.Form3->Marks = kEnglish;
    form.Timer1Timer();
    const WorldTimeResult before = form.lastWorldTime();
    form.Form3->rb[2]->click();  // Unix' zero time
    EXPECT_EQ(form.lastWorldTime().ElapsedSeconds, before.ElapsedSeconds);
    form.Timer1Timer();
    const int64_t unixElapsed = int64_t(18262) * 86400 + 10 * 3600 + 30 * 60 + 15;
    EXPECT_EQ(form.lastWorldTime().ElapsedSeconds, unixElapsed);
    EXPECT_EQ(form.Form3->findChild<QLabel*>("Label12")->text(), formatNumber(double(unixElapsed), 0));
    form.Options.DateOnly = false;  // the first-start load turns "Use Date only" on
    form.Form3->refreshFromOptions();
    form.Form3->rb[3]->click();  // first satellite, 22:28:46: other hand angles
    form.Timer1Timer();
    EXPECT_NE(form.lastWorldTime().HourAngle, before.HourAngle);
    EXPECT_NE(form.lastWorldTime().MinuteAngle, before.MinuteAngle);
}
