/*
 * A tab widget whose tabs wrap onto further rows instead of scrolling. Each page in the stack has
 * a tool button whose group id is the page's index, so a click leads straight to its page. Clicks
 * arrive through the button group, while shortcuts and callers go through setCurrentIndex(); both
 * switch the stack and emit currentChanged. relayout() places the buttons by hand and gives the
 * remaining height to the frame around the stack.
 */
#include "ui/TabStrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Marks the strip's own buttons for tabStripAccessibility(); a tool button without it is left to
// Qt's usual interface.
constexpr char kTabProperty[] = "tabStripTab";

// A tab of the strip as screen readers know tabs: a page tab, selected while its page shows,
// inside a page tab list (the strip). Pressing it opens its page.
class AccessibleTab : public QAccessibleWidget {
public:
    explicit AccessibleTab(QToolButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }
    QString text(QAccessible::Text t) const override {
        // Access-key markers are not to be read aloud: "&Life" is named "Life".
        if (t == QAccessible::Name) return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // A press by a screen reader goes through click(), so it takes the same path through the
        // button group as the mouse.
        if (action == pressAction()) button()->click();
    }

private:
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* tabStripAccessibility(const QString&, QObject* object) {
    if (auto* strip = qobject_cast<TabStrip*>(object)) return new QAccessibleWidget(strip, QAccessible::PageTabList);
    if (auto* tab = qobject_cast<QToolButton*>(object); tab && tab->property(kTabProperty).toBool())
        return new AccessibleTab(tab);
    return nullptr;
}

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(tabStripAccessibility);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    frame_ = new QFrame(this);
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setFrameShadow(QFrame::Raised);
    stack_ = new QStackedWidget(frame_);
    auto* lay = new QVBoxLayout(frame_);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(stack_);
    // idClicked comes from clicks, not from setChecked(), which is why setCurrentIndex() has to
    // switch the stack and emit by itself. A click on the tab already open emits currentChanged
    // again.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        stack_->setCurrentIndex(id);
        emit currentChanged(id);
    });
    // Ctrl+Tab and Ctrl+PgDown step through the tabs as in any tabbed window.
    const auto step = [this](int delta) {
        // Adding count() keeps the sum from going negative: with 10 tabs, a step back from 0 gives
        // 9 and a step on from 9 gives 0. Without tabs the modulo would divide by zero, hence the
        // check.
        if (count() > 0) setCurrentIndex((currentIndex() + delta + count()) % count());
    };
    for (QKeySequence k : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [step] { step(1); });
    // Qt reports Shift+Tab as Key_Backtab, so the backward shortcut names that key.
    for (QKeySequence k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [step] { step(-1); });
}

// The page's object name must be set before this call, since the tab's name is made from it. The
// stack takes the page as its child, and the index it returns becomes the button's id, which must
// stay equal to the page's position.
int TabStrip::addPage(QWidget* page, const QIcon& icon, const QString& caption) {
    const int index = stack_->addWidget(page);
    auto* tab = new QToolButton(this);
    tab->setObjectName(page->objectName() + QStringLiteral("Tab"));
    tab->setCheckable(true);
    tab->setProperty(kTabProperty, true);
    tab->setAutoRaise(true);  // flat until the mouse is over it
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tab->setIcon(icon);
    tab->setIconSize(QSize(32, 32));
    tab->setText(caption);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setFocusPolicy(Qt::NoFocus);
    group_->addButton(tab, index);
    tabs_.push_back(tab);
    // The stack shows its first page by itself; this makes the button agree, without a
    // currentChanged.
    if (index == 0) tab->setChecked(true);
    relayout();
    return index;
}

int TabStrip::currentIndex() const { return stack_->currentIndex(); }

void TabStrip::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    // The exclusive group unchecks the previous tab. The button is set before the early return, so
    // it agrees with the stack even when the page stays; currentChanged is emitted only for a real
    // change.
    tabs_[static_cast<size_t>(index)]->setChecked(true);
    if (stack_->currentIndex() == index) return;
    stack_->setCurrentIndex(index);
    emit currentChanged(index);
}

QWidget* TabStrip::page(int index) const { return stack_->widget(index); }

void TabStrip::setTabText(int index, const QString& caption) {
    if (index < 0 || index >= count()) return;
    tabs_[static_cast<size_t>(index)]->setText(caption);
    relayout();
}

void TabStrip::resizeEvent(QResizeEvent*) { relayout(); }

bool TabStrip::event(QEvent* e) {
    // A new font or style changes the tabs' size hints without necessarily resizing the strip.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) relayout();
    return QWidget::event(e);
}

void TabStrip::relayout() {
    // Tabs flow left to right and wrap; the page frame takes the rest.
    const int w = width();
    int x = 0, y = 0, rowHeight = 0;
    for (QToolButton* tab : tabs_) {
        const QSize s = tab->sizeHint();
        // In a strip 300 wide with tabs of 120 x 40, the third would end at 360 and so wraps to
        // (0, 40); the frame then starts at y = 80. The test for x > 0 lets a tab wider than the
        // strip stay at the start of its row instead of leaving an empty row above it.
        if (x > 0 && x + s.width() > w) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        tab->setGeometry(x, y, s.width(), s.height());
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
    tabsHeight_ = y + rowHeight;
    // The height is held at zero when the tab rows alone fill the strip or more.
    frame_->setGeometry(0, tabsHeight_, w, std::max(0, height() - tabsHeight_));
}
