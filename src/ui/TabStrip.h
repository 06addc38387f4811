#pragma once
#include <QIcon>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QFrame;
class QStackedWidget;
class QToolButton;

// A tab control whose tabs wrap onto further rows when the window is too narrow for one
// row (a standard tab bar scrolls instead) and light up under the mouse. Each tab shows
// an icon beside its caption.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Adds a page; the page's objectName is the tab sheet's name.
    int addPage(QWidget* page, const QIcon& icon, const QString& caption);
    int count() const { return static_cast<int>(tabs_.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* page(int index) const;
    QToolButton* tabButton(int index) const { return tabs_.at(static_cast<size_t>(index)); }
    void setTabText(int index, const QString& caption);

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void relayout();

    std::vector<QToolButton*> tabs_;
    QButtonGroup* group_;
    QFrame* frame_;
    QStackedWidget* stack_;
    int tabsHeight_ = 0;
};
