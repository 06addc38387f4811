#include "ui/InfoWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

#include "lang/LanguageKeys.h"
#include "options/ClockModel.h"
#include "ui/ColourPulse.h"
#include "ui/InfoControlNames.h"
#include "ui/PulseLabel.h"
#include "ui/StatisticsPages.h"
#include "ui/TabArt.h"
#include "ui/TabStrip.h"
#include "ui/ValueColumn.h"
#include "ui/WorldTimePage.h"

using info_names::control;
using info_names::nameOf;

namespace {
constexpr int kClientWidth = InfoWindow::kPreferredSize.width(), kClientHeight = InfoWindow::kPreferredSize.height();
constexpr int kBottomStrip = 50;
constexpr int kMinimumWidth = 320, kMinimumHeight = 200;
constexpr int kButtonWidth = 127, kButtonHeight = 37;

const char* const kTabCaptions[10] = {"Options", "Common", "Body", "Earth", "Space",
                                      "Periodical", "Animal Life", "Animal's Paths", "Paths", "Kitchen"};
}  // namespace

InfoWindow::InfoWindow(ClockModel& model, const IClock* clock)
    // A window of its own: no parent, so that no window manager keeps it with the clock above
    // the others; a normal window, so that it has a close button and a task-bar entry.
    : QDialog(nullptr, Qt::Window), model_(model) {
    setObjectName(nameOf(control("window")));
    setWindowTitle(QStringLiteral("Information / Settings"));
    setModal(false);
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    setFont(f);
    setWindowOpacity(230.0 / 255.0);
    // Smaller than its pages where the screen is (a large scale): the pages scroll, and the
    // warning and the "Exit!" button stay in view.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kClientWidth, kClientHeight);
    move(kFirstPlace);

    pagesView_ = new QScrollArea(this);
    pagesView_->setFrameShape(QFrame::NoFrame);
    pagesView_->setWidgetResizable(true);
    tabs_ = new TabStrip;
    tabs_->setMinimumSize(kClientWidth, kClientHeight - kBottomStrip);
    pagesView_->setWidget(tabs_);
    tabs_->setObjectName(nameOf(control("tabs")));
    worldTimePage_ = new WorldTimePage(model_);
    tabs_->addPage(worldTimePage_, TabArt::tabIcon(0), QLatin1String(kTabCaptions[0]));
    for (int i = 1; i < 10; ++i) {
        auto* page = new QWidget;
        page->setObjectName(nameOf(control("pages"), i));
        tabs_->addPage(page, TabArt::tabIcon(i), QLatin1String(kTabCaptions[i]));
    }
    statistics_ = new StatisticsPages(tabs_, clock, this);
    connect(tabs_, &TabStrip::currentChanged, this, [this] {
        if (isVisible()) applyPulseColours(Repaint::Later);
        statistics_->refreshInView();
    });

    warningLabel_ = new PulseLabel(
        QStringLiteral("Important! Specified data is APPROXIMATED! DO NOT USE IT FOR CALCULATIONS OR HEALTH!!!"), this);
    warningLabel_->setObjectName(nameOf(control("warningLabel")));
    QFont bold = font();
    bold.setBold(true);
    warningLabel_->setFont(bold);

    closeButton_ = new QPushButton(TabArt::closePicture(), QStringLiteral("Exit!"), this);
    closeButton_->setObjectName(nameOf(control("closeButton")));
    closeButton_->setIconSize(QSize(24, 24));
    closeButton_->setCursor(Qt::PointingHandCursor);
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &InfoWindow::closeByUser);

    // Made stopped: the pulse starts when the window is first shown.
    pulse_ = new ColourPulse(this);
    connect(pulse_, &ColourPulse::stepped, this, [this] {
        if (isVisible()) applyPulseColours(Repaint::Now);
    });

    layoutBottom();
}

InfoWindow::~InfoWindow() = default;

void InfoWindow::setNumberMarks(const NumberMarks& marks) { statistics_->setNumberMarks(marks); }
QString InfoWindow::statisticText(int row) const { return statistics_->statisticText(row); }
ValueColumn* InfoWindow::valueColumn(int page) const { return statistics_->valueColumn(page); }

void InfoWindow::updateLifeStatistics(int64_t elapsedSeconds) {
    if (!isVisible()) return;
    statistics_->refresh(elapsedSeconds, model_.options().Units == Units::Metric);
    // The face tick has woken the clock: the pulse's step due about now comes with it, and
    // its next steps keep to the face's rhythm.
    pulse_->syncToWakeUp();
}

void InfoWindow::closeByUser() {
    hide();
    emit shownChanged(false);
}

void InfoWindow::reject() { closeByUser(); }

void InfoWindow::closeEvent(QCloseEvent* e) {
    // The window manager's close: a close of a window already hidden reports nothing.
    e->accept();
    if (isVisible()) closeByUser();
}

void InfoWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore by the window manager is no new show.
    if (e->spontaneous()) return;
    // The pulse runs only while it can be seen; hidden, it would wake the clock eight
    // times a second for nothing. It goes on from the levels it had.
    pulse_->start();
    applyPulseColours(Repaint::Later);
}

void InfoWindow::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (e->spontaneous()) return;
    pulse_->stop();
}

void InfoWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutBottom();
}

void InfoWindow::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    emit moved(pos());
}

void InfoWindow::layoutBottom() {
    if (!pagesView_ || !closeButton_ || !warningLabel_) return;
    const int w = width(), h = height();
    pagesView_->setGeometry(0, 0, w, h - kBottomStrip);
    closeButton_->setGeometry(w - kButtonWidth - 6, h - kButtonHeight - 7, kButtonWidth, kButtonHeight);
    warningLabel_->setGeometry(6, h - kBottomStrip + 3, w - kButtonWidth - 18, kBottomStrip - 6);
}

void InfoWindow::applyPulseColours(Repaint when) {
    // The design colours stay until the first pulse tick.
    if (!pulse_->pulsed()) return;
    const QRegion warning = warningLabel_->recolour(pulse_->warningColour());
    ValueColumn* values = statistics_->columnInView();
    if (values) values->update(values->recolour(pulse_->valueColour()));
    // Five times a second: painted and sent in this turn of the event loop, not in another
    // one woken for it. The repaint of the warning line paints and sends the values with it.
    if (when == Repaint::Now)
        warningLabel_->repaint(warning);
    else
        warningLabel_->update(warning);
}

bool InfoWindow::setCaption(const QString& name, const QString& text) {
    // A page's caption is its tab's text.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->page(i)->objectName() == name) {
            tabs_->setTabText(i, text);
            return true;
        }
    QWidget* w = findChild<QWidget*>(name);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A language file's text is shown as written, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
        return true;
    }
    return false;
}

void InfoWindow::retitle(const LanguageLookup& texts) {
    // Every key is read, so nothing of an earlier language survives.
    for (const LanguageKey& row : languageKeyTable())
        if (!row.isMenuTarget()) setCaption(QString::fromLatin1(row.target), textOf(texts, row));
    worldTimePage_->captionsChanged();
}
