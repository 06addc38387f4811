#include "ui/AboutDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "ProgramVersion.h"
#include "ui/AboutLinks.h"
#include "ui/AppIcons.h"
#include "ui/LinkLabel.h"
#include "platform/Shell.h"

namespace {
QString mailto(const char* address) { return QStringLiteral("mailto:") + QString::fromUtf8(address); }

QFont tahoma(int pixels, bool bold = false, bool underline = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// The client height that goes with the fixed outer height of a dialog frame with a caption.
constexpr int kClientHeight = AboutDialog::kOuterHeight - 29;
constexpr int kFadeStep = 5;
constexpr int kFadeTickMs = 5;
}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    // One fade step per tick; a coarse timer is precise enough for a fade.
    fadeTimer_ = new QTimer(this);
    fadeTimer_->setTimerType(Qt::CoarseTimer);
    fadeTimer_->setInterval(kFadeTickMs);
    connect(fadeTimer_, &QTimer::timeout, this, &AboutDialog::fadeStep);

    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About"));
    // A dialog frame without caption buttons or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowIcon(AppIcons::programIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(tahoma(11));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowOpacity(0.0);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap::fromImage(AppIcons::sundial(256)));
    image->setGeometry(-16, -46, 256, 256);

    // The title opens the product's page, the maker's line the home page.
    makeLink("Label1", 246, 8, QString::fromUtf8(AboutLinks::kProductTitle), true, &AboutDialog::openProductPage);
    makeLink("Label2", 246, 39, QString::fromUtf8(AboutLinks::kMakerLine), true, &AboutDialog::openHomePage);
    // The title's date is the design's; the program's own version (as --version prints it)
    // stands under the maker's line.
    auto* version = new QLabel(QStringLiteral("Program version " ORVANTA_VERSION), this);
    version->setObjectName(QStringLiteral("programVersion"));
    version->adjustSize();
    version->move(248, 74);

    makeCaption("Label5", 240, "Latest Quenlis' Products:");
    makeLink("Label6", 192, 240, QString::fromUtf8(AboutLinks::kHomePage), false, &AboutDialog::openHomePage);
    makeCaption("Label8", 256, "Support:");
    makeLink("Label7", 192, 256, mailto(AboutLinks::kSupportMail), false, &AboutDialog::writeToSupport);
    makeCaption("Label10", 275, "Latest Orvanta:");
    makeLink("Label9", 192, 275, QString::fromUtf8(AboutLinks::kProductPage), false, &AboutDialog::openProductPage);
    makeCaption("Label11", 294, "Skins for Orvanta:");
    makeLink("Label12", 192, 294, QString::fromUtf8(AboutLinks::kSkinsPage), false, &AboutDialog::openSkinsPage);
    makeCaption("Label13", 313, "Send your Skin for ORV:");
    makeLink("Label14", 192, 313, mailto(AboutLinks::kSkinsMail), false, &AboutDialog::sendSkin);

    okButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("BitBtn1"));
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    okButton_->setCursor(Qt::PointingHandCursor);
    okButton_->resize(75, 25);
    connect(okButton_, &QPushButton::clicked, this, [this] { closeFaded(QDialog::Accepted); });
    // The links come first in the tab order; Enter still means OK at the start.
    okButton_->setFocus();
}

AboutDialog::~AboutDialog() = default;

bool AboutDialog::fading() const { return fadeTimer_->isActive(); }

void AboutDialog::makeLink(const char* name, int left, int top, const QString& text, bool large,
                           void (AboutDialog::*onClick)()) {
    auto* label = new LinkLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(large ? tahoma(21, true, true) : tahoma(11, true, false));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(pal);
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    label->move(left, top);
    if (!large) {
        // Bold alone at rest, underlined too while the pointer is on it; the big title
        // lines stay underlined all the time.
        connect(label, &LinkLabel::entered, label, [label] { underline(label, true); });
        connect(label, &LinkLabel::left, label, [label] { underline(label, false); });
    }
    connect(label, &LinkLabel::clicked, this, onClick);
}

QLabel* AboutDialog::makeCaption(const char* name, int top, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(32, top, 148, label->sizeHint().height());
    return label;
}

void AboutDialog::underline(QLabel* label, bool on) {
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(on);
    label->setFont(f);
}

void AboutDialog::openProductPage() { Shell::openLink(QString::fromUtf8(AboutLinks::kProductPage)); }
void AboutDialog::openHomePage() { Shell::openLink(QString::fromUtf8(AboutLinks::kHomePage)); }
void AboutDialog::openSkinsPage() { Shell::openLink(QString::fromUtf8(AboutLinks::kSkinsPage)); }
void AboutDialog::writeToSupport() { Shell::openLink(mailto(AboutLinks::kSupportMail)); }
void AboutDialog::sendSkin() { Shell::openLink(mailto(AboutLinks::kSkinsMail)); }

void AboutDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // OK keeps its distance to the right and bottom edges.
    okButton_->move(width() - 95, height() - 31);
}

void AboutDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect frame = frameGeometry();
        move(s->geometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    fadeIn();
}

void AboutDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Coming back to the window fades it in again; the activation that follows the first
    // show joins the fade already running.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && fade_ != Fade::In) fadeIn();
}

void AboutDialog::closeEvent(QCloseEvent* e) {
    if (closing_ && fade_ == Fade::None) {
        e->accept();
        return;
    }
    e->ignore();
    closeFaded(QDialog::Rejected);
}

void AboutDialog::fadeIn() {
    if (closing_) return;
    fade_ = Fade::In;
    setAlpha(0);
    fadeTimer_->start();
}

void AboutDialog::closeFaded(int result) {
    if (closing_) return;
    closing_ = true;
    pendingResult_ = result;
    fade_ = Fade::Out;
    setAlpha(255);
    fadeTimer_->start();
}

void AboutDialog::setAlpha(int alpha) {
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
    emit alphaChanged(alpha);
}

void AboutDialog::fadeStep() {
    if (fade_ == Fade::In) {
        if (alpha_ + kFadeStep <= 250) {
            setAlpha(alpha_ + kFadeStep);
            return;
        }
    } else if (fade_ == Fade::Out) {
        if (alpha_ - kFadeStep >= 5) {
            setAlpha(alpha_ - kFadeStep);
            return;
        }
        fade_ = Fade::None;
        fadeTimer_->stop();
        QDialog::done(pendingResult_);
        return;
    }
    fade_ = Fade::None;
    fadeTimer_->stop();
}
