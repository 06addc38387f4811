#include "ui/InfoWindowPresenter.h"

#include <QAction>
#include <QWindow>
#include <algorithm>

#include "lang/LanguageList.h"
#include "settings/SettingsKeeper.h"
#include "ui/ClockWindow.h"
#include "ui/InfoWindow.h"
#include "ui/OptionMenu.h"
#include "ui/WorldTimePage.h"
#include "window/WindowGeometry.h"

InfoWindowPresenter::InfoWindowPresenter(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {
    connect(&parts_.model, &ClockModel::optionsChanged, this, &InfoWindowPresenter::followOptions);
}

InfoWindowPresenter::~InfoWindowPresenter() { delete window_; }

void InfoWindowPresenter::clockOnScreen(bool clockShown) {
    if (clockOnScreen_) return;
    clockOnScreen_ = true;
    if (window_ || !parts_.model.infoShown()) return;
    ensureWindow();
    // Shown as any window is: a window shown "without activating" (user time 0) is one a
    // focus-stealing prevention refuses and then marks as demanding attention (KWin). The
    // clock takes the focus back at once and stays above it.
    window_->show();
    if (clockShown) {
        parts_.clockWindow.comeToFront();
        parts_.clockWindow.activateWindow();
    }
}

bool InfoWindowPresenter::restoreMinimised() {
    if (!window_ || !clockOnScreen_ || !parts_.model.infoShown() || !window_->isVisible() || !window_->isMinimized())
        return false;
    // A minimised window stays visible to Qt: the window manager only unmapped it.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
    return true;
}

void InfoWindowPresenter::updateLifeStatistics(int64_t elapsedSeconds) {
    if (window_) window_->updateLifeStatistics(elapsedSeconds);
}

void InfoWindowPresenter::followOptions(const ClockOptions& before) {
    // Before the clock is on the screen, clockOnScreen() brings what the model says.
    if (clockOnScreen_ && parts_.model.infoShown() != before.InformationSettings) show(parts_.model.infoShown());
}

void InfoWindowPresenter::show(bool shown) {
    if (shown) {
        ensureWindow();
        if (!window_->isVisible()) place();
        window_->show();
        // Chosen from the menu: the user wants to work in it.
        window_->raise();
        window_->activateWindow();
    } else if (window_) {
        window_->hide();
    }
}

void InfoWindowPresenter::ensureWindow() {
    if (window_) return;
    window_ = new InfoWindow(parts_.model, parts_.clock);
    place();
    parts_.settings.infoWindowPlaced();
    connect(window_, &InfoWindow::shownChanged, this, [this](bool shown) {
        if (!quitting_) parts_.model.setInfoShown(shown);
    });
    connect(window_, &InfoWindow::moved, this, [this](QPoint) {
        // A move told while the window maps is where place() put it, not a move of the user's.
        if (!quitting_ && window_->isVisible()) parts_.model.setInfoPosition(framePosition());
    });
    LanguageList& languages = parts_.languages;
    WorldTimePage* page = window_->worldTimePage();
    connect(page, &WorldTimePage::languageChosen, &languages, &LanguageList::choose);
    connect(&languages, &LanguageList::listChanged, page, &WorldTimePage::showLanguages);
    connect(&languages, &LanguageList::applied, window_, &InfoWindow::retitle);
    // Ctrl+O and Ctrl+S also while the information window is the active one.
    for (const char* name : {"OpenSettings1", "SaveSettings1"})
        if (QAction* a = parts_.menu.action(QLatin1String(name)); a && !a->shortcut().isEmpty()) window_->addAction(a);
    page->showLanguages(languages.entries(), languages.selectedIndex());
    window_->retitle(languages.texts());
}

QMargins InfoWindowPresenter::frame() {
    // The manager gives up its frame with the window when it is hidden (Qt then knows no
    // margins): the last ones seen stand for the frame it will get again.
    if (QWindow* handle = window_->windowHandle(); handle && window_->isVisible()) {
        const QMargins now = handle->frameMargins();
        if (!now.isNull()) knownFrame_ = now;
    }
    return knownFrame_;
}

QPoint InfoWindowPresenter::framePosition() {
    // From the window's own place, which the window system reports exactly; Qt's pos() counts
    // no frame while it knows none, as at every map.
    const QMargins f = frame();
    return window_->geometry().topLeft() - QPoint(f.left(), f.top());
}

void InfoWindowPresenter::place() {
    // The frame the window had when last shown, else room for a title bar.
    const QMargins frame = this->frame();
    const QSize frameExtra = frame.isNull() ? QSize(8, 36)
                                            : QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const auto stored = parts_.model.infoPosition();
    const WindowRect clock = parts_.clockWindow.geometry();
    // A stored place on a monitor that is gone comes onto the monitor nearest to it, as the
    // clock does; a first place is beside the clock, on its monitor.
    const QPoint from = stored ? *stored : QPoint(clock.left, clock.top);
    const QSize preferred = InfoWindow::kPreferredSize;
    const WindowRect area = parts_.clockWindow.workAreaFor(
        stored ? WindowRect{from.x(), from.y(), preferred.width(), preferred.height()} : clock);
    // Never larger than the work area: at a large scale the pages scroll instead. At a first
    // start it rather gets narrower than cover the clock, while the wider side has room.
    QSize size = preferred.boundedTo(QSize(area.width, area.height) - frameExtra);
    if (!stored) {
        const int room = std::max(area.right() - clock.right(), clock.left - area.left) - kBesideGap - frameExtra.width();
        if (size.width() > room && room >= window_->minimumWidth()) size.setWidth(room);
    }
    const QSize outer = size + frameExtra;
    const WindowRect outline{from.x(), from.y(), outer.width(), outer.height()};
    QPoint at;
    if (stored) {
        // Where it stood, frame and all, while that lies on a screen; only a place off the
        // screen is brought into the work area.
        const WindowRect screen = parts_.clockWindow.screenFor(outline);
        const bool onScreen = outline.left >= screen.left && outline.top >= screen.top &&
                              outline.right() <= screen.right() && outline.bottom() <= screen.bottom();
        at = onScreen ? from : window::fitInto(outline, area);
    } else {
        at = window::placeBeside(clock, outer, area, kBesideGap);
    }
    if (frame.isNull()) {
        // No frame seen yet: the manager puts its frame's corner there.
        window_->resize(size);
        window_->move(at);
    } else {
        // The window's own corner inside the frame it will get: no manager has to guess.
        window_->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size));
    }
    parts_.model.setInfoPosition(at);
}
