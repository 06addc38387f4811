#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The About window: product name and version, the maker's line and five links. It fades
// in whenever it becomes active and fades out before it closes; each fade step is one
// timer tick, so the clock and everything else keep running in between.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner);
    ~AboutDialog() override;

    int alpha() const { return alpha_; }
    bool fading() const;

    static constexpr int kClientWidth = 699;
    static constexpr int kOuterHeight = 364;

signals:
    // Every alpha value as it is set, a repeated one included, for observers of the fades.
    void alphaChanged(int alpha);

public slots:
    // Starts over from fully transparent; ignored once the window is closing.
    void fadeIn();
    // OK, Enter and Esc end here: fade out, then close with the result.
    void closeFaded(int result);
    void accept() override { closeFaded(QDialog::Accepted); }
    void reject() override { closeFaded(QDialog::Rejected); }

    void openProductPage();
    void openHomePage();
    void openSkinsPage();
    void writeToSupport();
    void sendSkin();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A link label that runs `open` when clicked.
    void makeLink(const char* name, int left, int top, const QString& text, bool large, void (AboutDialog::*open)());
    QLabel* makeCaption(const char* name, int top, const char* text);
    // Hover feedback of the address links: bold always, underlined while the pointer is on one.
    static void underline(QLabel* label, bool on);
    void setAlpha(int alpha);
    void fadeStep();

    enum class Fade { None, In, Out };
    Fade fade_ = Fade::None;
    int alpha_ = 0;
    int pendingResult_ = QDialog::Accepted;
    bool closing_ = false;
    QTimer* fadeTimer_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
