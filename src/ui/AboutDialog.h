#pragma once
#include <QDialog>
#include <QLabel>
#include <functional>

#include "platform/Timer.h"

class QPushButton;

// A label that acts as a link: a click, and the pointer entering and leaving it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> onClick;
    std::function<void()> onEnter;
    std::function<void()> onLeave;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool pressed_ = false;
};

// The About window: product name and version, the maker's line and five links. It fades
// in whenever it becomes active and fades out before it closes; each fade step is one
// timer tick, so the clock and everything else keep running in between.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner);
    ~AboutDialog() override;

    void FormActivate();
    // OK, Enter and Esc end here: fade out, then close with the result.
    void closeFaded(int result);

    void Label1Click();
    void Label2Click();
    void Label6Click();
    void Label7Click();
    void Label9Click();
    void Label12Click();
    void Label14Click();
    // Hover feedback of the five address labels.
    static void LinkMouseEnter(QLabel* label);
    static void LinkMouseLeave(QLabel* label);

    int alpha() const { return alpha_; }
    bool fading() const { return fadeTimer_.enabled(); }
    // Every alpha value as it is set, for observers of the fades.
    std::function<void(int)> onAlphaStep;

    static constexpr int kClientWidth = 699;
    static constexpr int kOuterHeight = 364;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

public slots:
    void accept() override { closeFaded(QDialog::Accepted); }
    void reject() override { closeFaded(QDialog::Rejected); }

private:
    LinkLabel* makeLink(const char* name, int left, int top, const QString& text, bool large);
    QLabel* makeCaption(const char* name, int top, const char* text);
    void setAlpha(int alpha);
    void fadeStep();

    enum class Fade { None, In, Out };
    Fade fade_ = Fade::None;
    int alpha_ = 0;
    int pendingResult_ = QDialog::Accepted;
    bool closing_ = false;
    Timer fadeTimer_{5, false};
    QPushButton* okButton_ = nullptr;
};
