#pragma once
#include <QLabel>
#include <QRegion>
#include <QStaticText>

// A word-wrapped, centred plain-text label whose colour pulses several times a second.
// A label lays its text out anew at every paint; this one keeps the laid-out text until
// the text, the font or the width changes, so a new colour costs only the drawing. A new
// colour repaints the text's lines, not the whole label (as a new palette would): the space
// around them keeps its pixels, and the window sends the X server a fraction of the area.
// It paints its own background, so that a repaint of its lines paints nothing beneath it.
class PulseLabel : public QLabel {
    Q_OBJECT
public:
    explicit PulseLabel(const QString& text, QWidget* parent = nullptr);

    // The pulsing colour; until one is set, the palette's text colour.
    void setTextColour(const QColor& colour) { update(recolour(colour)); }
    // The same, leaving the repaint to the caller: returns what to repaint (in this label's
    // coordinates), so that a window repaints all it recoloured at once.
    QRegion recolour(const QColor& colour);
    QColor textColour() const;
    // Where the laid-out lines are drawn (empty before the first paint).
    QRegion textRegion() const { return linesRegion_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool laidOutFor(const QRect& area) const;
    void layOut(const QRect& area);
    void findLines(const QRect& area, qreal top);

    QStaticText laidOut_;
    QString laidOutText_;
    QFont laidOutFont_;
    int laidOutWidth_ = -1;
    int laidOutHeight_ = -1;
    QRegion linesRegion_;
    QColor colour_;
};
