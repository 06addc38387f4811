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
    window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window_->show();
    window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (clockShown) parts_.clockWindow.comeToFront();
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
    connect(window_, &InfoWindow::moved, this, [this](QPoint at) {
        if (!quitting_) parts_.model.setInfoPosition(at);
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

void InfoWindowPresenter::place() {
    // The window manager's frame once the window has been shown, else room for a title bar.
    const QMargins frame = window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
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
    window_->resize(size);
    const QSize outer = size + frameExtra;
    const QPoint at = stored ? window::fitInto({from.x(), from.y(), outer.width(), outer.height()}, area)
                             : window::placeBeside(clock, outer, area, kBesideGap);
    window_->move(at);
    parts_.model.setInfoPosition(window_->pos());
}
