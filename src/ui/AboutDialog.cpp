#include "ui/AboutDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/AboutLinks.h"
#include "ui/AppIcons.h"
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
}  // namespace

void LinkLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    // A click is a press and a release of the left button on the label.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click && onClick) onClick();
}

void LinkLabel::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    if (onEnter) onEnter();
}

void LinkLabel::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    if (onLeave) onLeave();
}

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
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

    auto* l1 = makeLink("Label1", 246, 8, QString::fromUtf8(AboutLinks::kProductTitle), true);
    l1->onClick = [this] { Label1Click(); };
    auto* l2 = makeLink("Label2", 246, 39, QString::fromUtf8(AboutLinks::kMakerLine), true);
    l2->onClick = [this] { Label2Click(); };

    makeCaption("Label5", 240, "Latest Quenlis' Products:");
    makeLink("Label6", 192, 240, QString::fromUtf8(AboutLinks::kHomePage), false)->onClick = [this] {
        Label6Click();
    };
    makeCaption("Label8", 256, "Support:");
    makeLink("Label7", 192, 256, mailto(AboutLinks::kSupportMail), false)->onClick = [this] { Label7Click(); };
    makeCaption("Label10", 275, "Latest Orvanta:");
    makeLink("Label9", 192, 275, QString::fromUtf8(AboutLinks::kProductPage), false)->onClick = [this] {
        Label9Click();
    };
    makeCaption("Label11", 294, "Skins for Orvanta:");
    makeLink("Label12", 192, 294, QString::fromUtf8(AboutLinks::kSkinsPage), false)->onClick = [this] {
        Label12Click();
    };
    makeCaption("Label13", 313, "Send your Skin for ORV:");
    makeLink("Label14", 192, 313, mailto(AboutLinks::kSkinsMail), false)->onClick = [this] { Label14Click(); };

    okButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("BitBtn1"));
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    okButton_->setCursor(Qt::PointingHandCursor);
    okButton_->resize(75, 25);
    connect(okButton_, &QPushButton::clicked, this, [this] { closeFaded(QDialog::Accepted); });

    fadeTimer_.setOnTimer([this] { fadeStep(); });
}

AboutDialog::~AboutDialog() = default;

LinkLabel* AboutDialog::makeLink(const char* name, int left, int top, const QString& text, bool large) {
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
        label->onEnter = [label] { LinkMouseEnter(label); };
        label->onLeave = [label] { LinkMouseLeave(label); };
    }
    return label;
}

QLabel* AboutDialog::makeCaption(const char* name, int top, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(32, top, 148, label->sizeHint().height());
    return label;
}

void AboutDialog::LinkMouseEnter(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(true);
    label->setFont(f);
}

void AboutDialog::LinkMouseLeave(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(false);
    label->setFont(f);
}

void AboutDialog::Label1Click() { Shell::openLink(QString::fromUtf8(AboutLinks::kProductPage)); }
void AboutDialog::Label2Click() { Shell::openLink(QString::fromUtf8(AboutLinks::kHomePage)); }
void AboutDialog::Label6Click() { Shell::openLink(QString::fromUtf8(AboutLinks::kHomePage)); }
void AboutDialog::Label7Click() { Shell::openLink(mailto(AboutLinks::kSupportMail)); }
void AboutDialog::Label9Click() { Shell::openLink(QString::fromUtf8(AboutLinks::kProductPage)); }
void AboutDialog::Label12Click() { Shell::openLink(QString::fromUtf8(AboutLinks::kSkinsPage)); }
void AboutDialog::Label14Click() { Shell::openLink(mailto(AboutLinks::kSkinsMail)); }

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
    FormActivate();
}

void AboutDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Coming back to the window fades it in again; the activation that follows the first
    // show joins the fade already running.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && fade_ != Fade::In) FormActivate();
}

void AboutDialog::closeEvent(QCloseEvent* e) {
    if (closing_ && fade_ == Fade::None) {
        e->accept();
        return;
    }
    e->ignore();
    closeFaded(QDialog::Rejected);
}

void AboutDialog::FormActivate() {
    if (closing_) return;
    fade_ = Fade::In;
    setAlpha(0);
    fadeTimer_.setEnabled(true);
}

void AboutDialog::closeFaded(int result) {
    if (closing_) return;
    closing_ = true;
    pendingResult_ = result;
    fade_ = Fade::Out;
    setAlpha(255);
    fadeTimer_.setEnabled(true);
}

void AboutDialog::setAlpha(int alpha) {
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
    if (onAlphaStep) onAlphaStep(alpha);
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
        fadeTimer_.setEnabled(false);
        QDialog::done(pendingResult_);
        return;
    }
    fade_ = Fade::None;
    fadeTimer_.setEnabled(false);
}
