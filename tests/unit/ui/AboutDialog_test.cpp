/*
 * Drives the About window through real Qt events and checks what it opens, how it fades, and how
 * the clock's menu creates and places it. Most tests build an AboutDialog directly and record its
 * alphaChanged and finished signals with spies, comparing the recorded values against the step
 * lists built by the helpers below. The last two go through ClockUnderTest, so the menu entry
 * creates the dialog as a child of the clock window. Fades run on the event loop, so each test
 * starts an action, waits for its end and only then compares.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "ProgramVersion.h"
#include "TestSupport.h"
#include "ui/AboutLinks.h"
#include "ui/AboutDialog.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "platform/Shell.h"

namespace {
// Takes the first argument of each recorded signal, in the order of emission, so a repeated,
// skipped or reordered step makes the comparison fail.
std::vector<int> alphas(const QSignalSpy& spy) {
    std::vector<int> values;
    for (const QList<QVariant>& args : spy) values.push_back(args.at(0).toInt());
    return values;
}

// The fade-in runs 0, 5, 10 up to 250: 51 values, and 255 is not among them.
std::vector<int> fadeInSteps() {
    std::vector<int> steps;
    for (int a = 0; a <= 250; a += 5) steps.push_back(a);
    return steps;
}

// The fade-out runs 255, 250 down to 5, again 51 values. It starts at 255 although the fade-in
// ended at 250, and it has no step at 0.
std::vector<int> fadeOutSteps() {
    std::vector<int> steps;
    for (int a = 255; a >= 5; a -= 5) steps.push_back(a);
    return steps;
}

// sendEvent delivers both events before it returns, so a caller can check the effect straight
// away. The widget must not be null, since its global position is read first.
void click(QWidget* w) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

struct AboutTest : ::testing::Test {
    QStringList opened;
    void SetUp() override {
        Shell::setOpenHook([this](const QString& link) { opened << link; });
    }
    // The hook captures this fixture, so it is replaced before the fixture and its list are
    // destroyed.
    void TearDown() override { Shell::setOpenHook({}); }
};
}  // namespace

TEST_F(AboutTest, LinksGoToTheDesktopOpener) {
    AboutDialog dialog(nullptr);
    const QString home = AboutLinks::kHomePage, product = AboutLinks::kProductPage,
                  skins = AboutLinks::kSkinsPage;
    const QString support = QStringLiteral("mailto:") + AboutLinks::kSupportMail;
    const QString send = QStringLiteral("mailto:") + AboutLinks::kSkinsMail;
    const struct {
        const char* label;
        QString link;
    } cases[] = {{"Label1", product}, {"Label2", home},    {"Label6", home},  {"Label7", support},
                 {"Label9", product}, {"Label12", skins}, {"Label14", send}};
    for (const auto& c : cases) {
        // Emptied for each label, so the comparison below demands exactly one link per click, not
        // merely that the right one is among them.
        opened.clear();
        auto* label = dialog.findChild<QLabel*>(c.label);
        ASSERT_TRUE(label) << c.label;
        click(label);
        EXPECT_EQ(opened, QStringList{c.link}) << c.label;
    }
    // The address labels show their own target.
    EXPECT_EQ(dialog.findChild<QLabel*>("Label7")->text(), support);
    EXPECT_EQ(dialog.findChild<QLabel*>("Label12")->text(), skins);
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), QStringLiteral("Orvanta 4.6.2007"));
    // A caption label opens nothing.
    opened.clear();
    click(dialog.findChild<QLabel*>("Label10"));
    EXPECT_TRUE(opened.isEmpty());
}

// The designed title keeps its date; the program's own version (what --version prints)
// stands beside it, clear of the title, the maker's line and the picture.
TEST_F(AboutTest, ShowsTheProgramsVersionBesideTheDesignedTitle) {
    AboutDialog dialog(nullptr);
    auto* title = dialog.findChild<QLabel*>("Label1");
    auto* version = dialog.findChild<QLabel*>("programVersion");
    ASSERT_TRUE(title && version);
    EXPECT_EQ(title->text(), QStringLiteral("Orvanta 4.6.2007"));
    // The leading space is part of the expected ending: the version must stand as a word of its
    // own, so for a version 1.2 a text ending in "v1.2" would fail.
    EXPECT_TRUE(version->text().endsWith(QStringLiteral(" " ORVANTA_VERSION))) << version->text().toStdString();
    EXPECT_TRUE(dialog.rect().contains(version->geometry()));
    for (const char* other : {"Label1", "Label2", "Label5", "Image1"})
        EXPECT_FALSE(version->geometry().intersects(dialog.findChild<QWidget*>(other)->geometry())) << other;
}

TEST_F(AboutTest, HoverUnderlinesAddressLabelsOnly) {
    AboutDialog dialog(nullptr);
    auto* label9 = dialog.findChild<QLabel*>("Label9");
    auto* label1 = dialog.findChild<QLabel*>("Label1");
    EXPECT_FALSE(label9->font().underline());
    EXPECT_TRUE(label9->font().bold());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label9, &enter);
    EXPECT_TRUE(label9->font().underline());
    QApplication::sendEvent(label9, &leave);
    EXPECT_FALSE(label9->font().underline());
    EXPECT_TRUE(label9->font().bold());
    // Label1 is underlined without the pointer. If it took part in the hover handling, the leave
    // event would clear that underline, as it does for Label9.
    QApplication::sendEvent(label1, &enter);
    QApplication::sendEvent(label1, &leave);
    EXPECT_TRUE(label1->font().underline());
    EXPECT_TRUE(label1->font().bold());
}

TEST_F(AboutTest, FadesInAndOutInStepsWhileOtherEventsRun) {
    AboutDialog dialog(nullptr);
    // Connected before show(), so that the first step, alpha 0, is recorded too.
    QSignalSpy steps(&dialog, &AboutDialog::alphaChanged);
    // Something else that wants to run while the window fades.
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    // Fires about every millisecond while the event loop is free; a fade that blocked the loop
    // would leave the tick count near zero.
    other.start(1);

    // Rejected is 0 and Accepted is 1, so -1 can stand for "not finished yet" and the wait below
    // can test for zero or more.
    int finished = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { finished = r; });
    dialog.show();
    waitUntil([&] { return !dialog.fading(); });
    EXPECT_EQ(alphas(steps), fadeInSteps());
    EXPECT_GT(ticks, 10);

    steps.clear();
    ticks = 0;
    // OK, the default button, closes through the fade-out.
    auto* ok = dialog.findChild<QPushButton*>("BitBtn1");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    // click() runs its slots before returning, so the window still being visible here shows that
    // closing waits for the fade.
    EXPECT_TRUE(dialog.isVisible());
    waitUntil([&] { return finished >= 0; });
    EXPECT_EQ(alphas(steps), fadeOutSteps());
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AboutTest, EveryWayOfClosingFadesOutWithItsResult) {
    const struct {
        const char* way;
        // Lambdas without captures convert to plain function pointers, which lets the table hold
        // them directly.
        void (*close)(AboutDialog&);
        int result;
    } cases[] = {
        {"accept", [](AboutDialog& f) { f.accept(); }, QDialog::Accepted},
        {"reject", [](AboutDialog& f) { f.reject(); }, QDialog::Rejected},
        {"close", [](AboutDialog& f) { f.close(); }, QDialog::Rejected},
        {"closeFaded", [](AboutDialog& f) { f.closeFaded(QDialog::Accepted); }, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        AboutDialog dialog(nullptr);
        dialog.show();
        waitUntil([&] { return !dialog.fading(); });
        // Created after the fade-in has ended, so it holds fade-out steps only.
        QSignalSpy steps(&dialog, &AboutDialog::alphaChanged);
        QSignalSpy finished(&dialog, &QDialog::finished);
        c.close(dialog);
        EXPECT_TRUE(dialog.fading()) << c.way;
        EXPECT_TRUE(dialog.isVisible()) << c.way;
        // A second request while fading out neither restarts the fade nor closes twice.
        c.close(dialog);
        waitUntil([&] { return finished.count() > 0; });
        EXPECT_EQ(alphas(steps), fadeOutSteps()) << c.way;
        // Stops the test here if the count is wrong, because the next line reads the first entry.
        ASSERT_EQ(finished.count(), 1) << c.way;
        EXPECT_EQ(finished.at(0).at(0).toInt(), c.result) << c.way;
        EXPECT_EQ(dialog.result(), c.result) << c.way;
        EXPECT_FALSE(dialog.isVisible()) << c.way;
        EXPECT_FALSE(dialog.fading()) << c.way;
    }
}

TEST_F(AboutTest, FadingInStartsOverAndStopsOnceClosing) {
    AboutDialog dialog(nullptr);
    dialog.show();
    waitUntil([&] { return !dialog.fading(); });
    EXPECT_EQ(dialog.alpha(), 250);

    // Coming back to the window starts again from fully transparent.
    QSignalSpy steps(&dialog, &AboutDialog::alphaChanged);
    dialog.fadeIn();
    EXPECT_TRUE(dialog.fading());
    EXPECT_EQ(dialog.alpha(), 0);
    waitUntil([&] { return !dialog.fading(); });
    EXPECT_EQ(alphas(steps), fadeInSteps());

    // Once closing, fading in is refused: the window must still go away.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.reject();
    // Drops whatever reject() emitted at once, so that a step found after the fadeIn() call could
    // only come from that call.
    steps.clear();
    dialog.fadeIn();
    EXPECT_TRUE(steps.isEmpty());
    waitUntil([&] { return finished.count() > 0; });
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(steps.isEmpty());
    // The last fade-out step is 5 and the value stays there after closing; a fade-in that had
    // taken over would have ended at 250.
    EXPECT_EQ(dialog.alpha(), 5);
}

TEST_F(AboutTest, TheMenuNeverOpensASecondWindow) {
    QTemporaryDir folder;
    ClockServices s;
    s.programFolder = folder.path();
    ClockUnderTest clock(s);
    clock.start();
    clock.triggerMenuEntry("About1");
    // A QPointer becomes null when its dialog is destroyed, which is how the wait further down
    // notices the deletion after the fade-out.
    QPointer<AboutDialog> first = clock.aboutDialog();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isModal());
    clock.triggerMenuEntry("About1");
    EXPECT_EQ(clock.aboutDialog(), first);
    EXPECT_TRUE(first->isVisible());
    // aboutDialog() returns just one match, so a second window could hide behind it; counting the
    // children rules that out.
    EXPECT_EQ(clock.window()->findChildren<AboutDialog*>().size(), 1);

    first->accept();
    waitUntil([&] { return first.isNull(); });
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(clock.aboutDialog(), nullptr);
    // Once it is gone the item opens a new one.
    clock.triggerMenuEntry("About1");
    EXPECT_NE(clock.aboutDialog(), nullptr);
}

// Over a clock in a corner (or partly beyond the screen) the About window still opens
// wholly on the screen.
TEST_F(AboutTest, OpensWhollyOnTheScreenWhereverTheClockStands) {
    // Declared before the clock, so it is destroyed after it and the program folder exists for the
    // clock's whole life.
    QTemporaryDir folder;
    ClockServices s;
    s.programFolder = folder.path();
    ClockUnderTest clock(s);
    clock.start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint at : {QPoint(area.right() - 20, area.bottom() - 20), QPoint(-200, -200)}) {
        // The qualified call uses QWidget's own move and bypasses any function of that name in
        // ClockWindow.
        clock.window()->QWidget::move(at);
        clock.triggerMenuEntry("About1");
        QPointer<AboutDialog> about = clock.aboutDialog();
        ASSERT_TRUE(about);
        EXPECT_TRUE(area.contains(about->frameGeometry())) << at.x() << "," << at.y();
        about->accept();
        // The old dialog must be gone before the next round, otherwise the menu entry would keep
        // it instead of opening one for the new position.
        waitUntil([&] { return about.isNull(); });
    }
}
