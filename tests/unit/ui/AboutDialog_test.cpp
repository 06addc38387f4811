#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/AboutLinks.h"
#include "ui/AboutDialog.h"
#include "ui/ClockWindow.h"
#include "platform/Shell.h"

namespace {
void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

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
    void TearDown() override { Shell::setOpenHook({}); }
};
}  // namespace

TEST_F(AboutTest, LinksGoToTheDesktopOpener) {
    AboutDialog form(nullptr);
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
        opened.clear();
        auto* label = form.findChild<QLabel*>(c.label);
        ASSERT_TRUE(label) << c.label;
        click(label);
        EXPECT_EQ(opened, QStringList{c.link}) << c.label;
    }
    // The address labels show their own target.
    EXPECT_EQ(form.findChild<QLabel*>("Label7")->text(), support);
    EXPECT_EQ(form.findChild<QLabel*>("Label12")->text(), skins);
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), QStringLiteral("Orvanta 4.6.2007"));
    // A caption label opens nothing.
    opened.clear();
    click(form.findChild<QLabel*>("Label10"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AboutTest, HoverUnderlinesAddressLabelsOnly) {
    AboutDialog form(nullptr);
    auto* label9 = form.findChild<QLabel*>("Label9");
    auto* label1 = form.findChild<QLabel*>("Label1");
    EXPECT_FALSE(label9->font().underline());
    EXPECT_TRUE(label9->font().bold());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label9, &enter);
    EXPECT_TRUE(label9->font().underline());
    QApplication::sendEvent(label9, &leave);
    EXPECT_FALSE(label9->font().underline());
    EXPECT_TRUE(label9->font().bold());
    QApplication::sendEvent(label1, &enter);
    QApplication::sendEvent(label1, &leave);
    EXPECT_TRUE(label1->font().underline());
    EXPECT_TRUE(label1->font().bold());
}

TEST_F(AboutTest, FadesInAndOutInStepsWhileOtherEventsRun) {
    AboutDialog form(nullptr);
    std::vector<int> steps;
    form.onAlphaStep = [&](int a) { steps.push_back(a); };
    // Something else that wants to run while the window fades.
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(1);

    int finished = -1;
    QObject::connect(&form, &QDialog::finished, [&](int r) { finished = r; });
    form.show();
    waitUntil([&] { return !form.fading(); });
    std::vector<int> fadeIn;
    for (int a = 0; a <= 250; a += 5) fadeIn.push_back(a);
    EXPECT_EQ(steps, fadeIn);
    EXPECT_GT(ticks, 10);

    steps.clear();
    ticks = 0;
    // OK, the default button, closes through the fade-out.
    auto* ok = form.findChild<QPushButton*>("BitBtn1");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    EXPECT_TRUE(form.isVisible());
    waitUntil([&] { return finished >= 0; });
    std::vector<int> fadeOut;
    for (int a = 255; a >= 5; a -= 5) fadeOut.push_back(a);
    EXPECT_EQ(steps, fadeOut);
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AboutTest, TheMenuNeverOpensASecondWindow) {
    QTemporaryDir folder;
    ClockServices s;
    s.programFolder = folder.path();
    ClockWindow clock(s);
    clock.FormCreate();
    clock.clickMenu("About1");
    QPointer<AboutDialog> first = clock.Form2;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isModal());
    clock.clickMenu("About1");
    EXPECT_EQ(clock.Form2, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(clock.findChildren<AboutDialog*>().size(), 1);

    first->accept();
    waitUntil([&] { return first.isNull(); });
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(clock.Form2.isNull());
    // Once it is gone the item opens a new one.
    clock.clickMenu("About1");
    EXPECT_TRUE(clock.Form2);
}
