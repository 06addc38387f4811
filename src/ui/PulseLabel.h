#pragma once
#include <QLabel>
#include <QStaticText>

// A word-wrapped, centred plain-text label whose colour pulses several times a second.
// A label lays its text out anew at every paint; this one keeps the laid-out text until
// the text, the font or the width changes, so a new colour costs only the drawing.
class PulseLabel : public QLabel {
    Q_OBJECT
public:
    explicit PulseLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QStaticText laidOut_;
    QString laidOutText_;
    QFont laidOutFont_;
    int laidOutWidth_ = -1;
};
