#include "ui/InfoWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>

#include "ui/OptionMenu.h"
#include "ui/TabStrip.h"
#include "ui/TabArt.h"
#include "platform/Clock.h"
#include "platform/LocaleFormats.h"

namespace {
constexpr int kClientWidth = 719, kClientHeight = 559;
constexpr int kBottomStrip = 50;
constexpr int kButtonWidth = 127, kButtonHeight = 37;
constexpr int kRowHeight = 22;

const char* const kTabCaptions[10] = {"Options", "Common", "Body", "Earth", "Space",
                                      "Periodical", "Animal Life", "Animal's Paths", "Paths", "Kitchen"};
const char* const kStartCaptions[16] = {
    "Birthday", "Ostrel", "Unix' Zero Time", "First Artificial Satellite",
    "First Astronaut In Space (Lindqvar)", "First Lunar", "People at the Moon", "Sheep Dolly",
    "Vandrik", "Beatlomania", "Radio Age", "Independence of USA",
    "End of II WorldWar", "Last Female Period", "Pellon (Karrowtesh)", "Coca-Cola Age"};

// The pickers edit wall-clock fields; UTC keeps every such value valid (no daylight-saving gaps).
QDateTime toPicker(const LocalDateTime& t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}
LocalDateTime fromPicker(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

QDateTimeEdit* makePicker(QWidget* parent, const char* name, LocalDateTime* target, const bool* refreshing) {
    auto* p = new QDateTimeEdit(parent);
    p->setObjectName(QLatin1String(name));
    p->setTimeSpec(Qt::UTC);
    p->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC));
    p->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // 24-hour form: a 12-hour hour without AM/PM would make 02:00 and 14:00 look the same.
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    p->setCalendarPopup(false);
    QObject::connect(p, &QDateTimeEdit::dateTimeChanged, p, [target, refreshing](const QDateTime& dt) {
        if (!*refreshing) *target = fromPicker(dt);
    });
    return p;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    if (pal.color(QPalette::WindowText) == colour) return;
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}
}  // namespace

InfoWindow::InfoWindow(QWidget* owner, ClockOptions* options, const IClock* clock)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      options_(options),
      clock_(clock) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Information / Settings"));
    setModal(false);
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    setFont(f);
    setWindowOpacity(230.0 / 255.0);
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    move(120, 80);

    PageControl1 = new TabStrip(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int i = 0; i < 10; ++i) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        TabSheets[static_cast<size_t>(i)] = sheet;
        PageControl1->addPage(sheet, TabArt::tabIcon(i), QLatin1String(kTabCaptions[i]));
    }
    buildOptionsTab(TabSheets[0]);
    buildStatisticsTabs();
    connect(PageControl1, &TabStrip::currentChanged, this, [this] { applyPulseColours(true); });

    Label143 = new QLabel(
        QStringLiteral("Important! Specified data is APPROXIMATED! DO NOT USE IT FOR CALCULATIONS OR HEALTH!!!"), this);
    Label143->setObjectName(QStringLiteral("Label143"));
    QFont bold = font();
    bold.setBold(true);
    Label143->setFont(bold);
    Label143->setAlignment(Qt::AlignCenter);
    Label143->setWordWrap(true);

    BitBtn1 = new QPushButton(TabArt::closePicture(), QStringLiteral("Exit!"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIconSize(QSize(24, 24));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    Timer1.setOnTimer([this] { Timer1Timer(); });
    Timer2.setOnTimer([this] { Timer2Timer(); });
    // Created hidden: the pulse starts when the window is first shown.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);

    FormCreate();
    refreshFromOptions();
    layoutBottom();
}

InfoWindow::~InfoWindow() {
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
}

void InfoWindow::buildOptionsTab(QWidget* page) {
    GroupBox1 = new QGroupBox(QStringLiteral("Start of World's Time"), page);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 6, 695, 282);
    startGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 16; ++i) {
        auto* b = new QRadioButton(QLatin1String(kStartCaptions[i]), GroupBox1);
        b->setObjectName(QStringLiteral("rb%1").arg(i + 1));
        b->setCursor(Qt::PointingHandCursor);
        rb[static_cast<size_t>(i)] = b;
        startGroup_->addButton(b, i + 1);
    }
    // Left column with the birthday picker under rb1; the two rb14 picker rows close it.
    const int top = 20;
    rb[0]->setGeometry(12, top, 330, 20);
    DateTimePicker1 = makePicker(GroupBox1, "DateTimePicker1", &options_->Birthday, &refreshing_);
    DateTimePicker1->setGeometry(32, top + 22, 150, 21);
    int y = top + 48;
    for (int n : {2, 9, 15, 8, 10, 11, 14}) {
        rb[static_cast<size_t>(n - 1)]->setGeometry(12, y, 330, 20);
        y += kRowHeight;
    }
    Label150 = makeLabel(GroupBox1, QStringLiteral("Label150"), QStringLiteral("Before the Last Female Period"),
                         QRect(32, y + 4, 180, 20));
    DateTimePicker3 = makePicker(GroupBox1, "DateTimePicker3", &options_->PeriodBeforeLast, &refreshing_);
    DateTimePicker3->setGeometry(214, y + 3, 150, 21);
    y += 26;
    Label151 = makeLabel(GroupBox1, QStringLiteral("Label151"), QStringLiteral("Last Female Period"),
                         QRect(32, y + 4, 180, 20));
    DateTimePicker2 = makePicker(GroupBox1, "DateTimePicker2", &options_->LastPeriod, &refreshing_);
    DateTimePicker2->setGeometry(214, y + 3, 150, 21);
    y = top;
    for (int n : {3, 4, 6, 5, 7, 12, 13, 16}) {
        rb[static_cast<size_t>(n - 1)]->setGeometry(380, y, 300, 20);
        y += kRowHeight;
    }
    connect(startGroup_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !refreshing_) options_->WorldTimeStart = id;
    });

    cdo = new QCheckBox(QStringLiteral("Use Date only (without time shift)"), page);
    cdo->setObjectName(QStringLiteral("cdo"));
    cdo->setCursor(Qt::PointingHandCursor);
    cdo->setToolTip(QStringLiteral(
        "If Checked then Use Date Only (without time shift), else Use Date And Time of Start of World's Time"));
    cdo->setGeometry(14, 296, 330, 20);
    connect(cdo, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) options_->DateOnly = on;
    });

    Label154 = makeLabel(page, QStringLiteral("Label154"), QStringLiteral("Language:"), QRect(14, 326, 200, 16));
    CBLang = new QComboBox(page);
    CBLang->setObjectName(QStringLiteral("CBLang"));
    CBLang->setEditable(false);
    CBLang->addItem(QStringLiteral("English (Default)"));
    CBLang->setGeometry(14, 344, 230, 22);

    GroupBox2 = new QGroupBox(QStringLiteral("Units"), page);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(388, 294, 315, 104);
    RadioButton1 = new QRadioButton(QStringLiteral("Metric"), GroupBox2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(12, 20, 130, 20);
    RadioButton2 = new QRadioButton(QStringLiteral("British / American"), GroupBox2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(150, 20, 160, 20);
    const char* const metric[3] = {"Kilometers", "Liters", "Kilogramms"};
    const char* const imperial[3] = {"Miles", "Gallons", "Pounds"};
    for (int i = 0; i < 3; ++i) {
        MetricWords[static_cast<size_t>(i)] = makeLabel(GroupBox2, QStringLiteral("Label%1").arg(144 + i),
                                                        QLatin1String(metric[i]), QRect(30, 44 + 18 * i, 110, 16));
        ImperialWords[static_cast<size_t>(i)] = makeLabel(GroupBox2, QStringLiteral("Label%1").arg(147 + i),
                                                          QLatin1String(imperial[i]), QRect(168, 44 + 18 * i, 110, 16));
    }
    for (QRadioButton* b : {RadioButton1, RadioButton2})
        connect(b, &QRadioButton::toggled, this, [this] { unitsChanged(); });
}

void InfoWindow::buildStatisticsTabs() {
    QFont bold = font();
    bold.setBold(true);
    const QColor navy(0, 0, 128);
    QString tab;
    int sheet = 0, row = 0;
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const StatisticRow& r = rows[i];
        if (tab != QLatin1String(r.tab)) {
            tab = QLatin1String(r.tab);
            ++sheet;
            row = 0;
        }
        QWidget* page = TabSheets[static_cast<size_t>(sheet)];
        const int y = 12 + row * kRowHeight;
        QLabel* caption = makeLabel(page, QLatin1String(r.captionLabel), QLatin1String(r.caption), QRect(8, y, 300, 20));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* value = makeLabel(page, QLatin1String(r.valueLabel), QStringLiteral("00:00:00"), QRect(318, y, 380, 20));
        value->setFont(bold);
        setTextColour(value, navy);
        CaptionLabels[i] = caption;
        ValueLabels[i] = value;
        rowPage_[i] = sheet;
        ++row;
    }
}

void InfoWindow::FormCreate() {
    Shown = false;
    PulseRed = PulseGreen = PulseBlue = 0;
    RedRising = GreenRising = BlueRising = true;
}

void InfoWindow::FormShow() {
    RadioButton1Click();
    Shown = true;
    // The pulse runs only while it can be seen; hidden, it would wake the clock eight
    // times a second for nothing. It goes on from the levels it had.
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
    applyPulseColours(true);
}

void InfoWindow::FormHide() {
    Shown = false;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
}

void InfoWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore by the window manager is no new show.
    if (!e->spontaneous()) FormShow();
}

void InfoWindow::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) FormHide();
}

void InfoWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutBottom();
}

void InfoWindow::layoutBottom() {
    if (!PageControl1 || !BitBtn1 || !Label143) return;
    const int w = width(), h = height();
    PageControl1->setGeometry(0, 0, w, h - kBottomStrip);
    BitBtn1->setGeometry(w - kButtonWidth - 6, h - kButtonHeight - 7, kButtonWidth, kButtonHeight);
    Label143->setGeometry(6, h - kBottomStrip + 3, w - kButtonWidth - 18, kBottomStrip - 6);
}

void InfoWindow::RadioButton1Click() {
    const bool metric = RadioButton1->isChecked();
    for (QLabel* l : MetricWords) l->setEnabled(metric);
    for (QLabel* l : ImperialWords) l->setEnabled(!metric);
}

void InfoWindow::unitsChanged() {
    if (!refreshing_) {
        options_->Units = RadioButton1->isChecked()   ? Units::Metric
                          : RadioButton2->isChecked() ? Units::BritishAmerican
                                                      : Units::None;
    }
    RadioButton1Click();
}

void InfoWindow::BitBtn1Click() { hide(); }

void InfoWindow::stepPulse(int32_t& level, bool& rising) {
    if (rising) {
        level += 12;
        if (level > 220) rising = false;
    } else {
        level -= 12;
        if (level <= 12) rising = true;
    }
}

void InfoWindow::Timer1Timer() {
    stepPulse(PulseRed, RedRising);
    stepPulse(PulseBlue, BlueRising);
    pulsed_ = true;
    // Texts on other tabs are recoloured when they come into view (show, tab change)
    // rather than on every tick.
    if (Shown) applyPulseColours(false);
}

void InfoWindow::applyPulseColours(bool everyValue) {
    if (!pulsed_) return;
    setTextColour(Label143, QColor(PulseRed & 0xFF, PulseGreen & 0xFF, 0));
    const QColor values(0, PulseGreen & 0xFF, PulseBlue & 0xFF);
    const int page = PageControl1->currentIndex();
    for (size_t i = 0; i < ValueLabels.size(); ++i)
        if (everyValue || rowPage_[i] == page) setTextColour(ValueLabels[i], values);
}

void InfoWindow::Timer2Timer() { stepPulse(PulseGreen, GreenRising); }

void InfoWindow::UpdateLifeStatistics(int64_t ElapsedSeconds) {
    // The menu entry follows the window, so a close by its own button shows at the next tick.
    options_->InformationSettings = Shown;
    if (OptionMenu)
        if (QAction* is1 = OptionMenu->action(QStringLiteral("IS1"))) is1->setChecked(Shown);
    if (!Shown) return;

    const LocalDateTime now = clock_ ? clock_->now() : LocalDateTime{};
    const QString currentTime = LocaleFormats::shortDate(now) + QLatin1Char(' ') + LocaleFormats::longTime(now);
    const auto texts = lifeStatisticTexts(ElapsedSeconds, options_->Units == Units::Metric, currentTime, Marks);
    for (size_t i = 0; i < texts.size(); ++i)
        // An unchanged text is not set again, so a tick does not relayout the window for nothing.
        if (ValueLabels[i]->text() != texts[i]) ValueLabels[i]->setText(texts[i]);
}

void InfoWindow::refreshFromOptions() {
    refreshing_ = true;
    startGroup_->setExclusive(false);
    for (size_t i = 0; i < rb.size(); ++i) rb[i]->setChecked(options_->WorldTimeStart == static_cast<int>(i) + 1);
    startGroup_->setExclusive(true);
    cdo->setChecked(options_->DateOnly);
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    RadioButton1->setChecked(options_->Units == Units::Metric);
    RadioButton2->setChecked(options_->Units == Units::BritishAmerican);
    RadioButton1->setAutoExclusive(true);
    RadioButton2->setAutoExclusive(true);
    DateTimePicker1->setDateTime(toPicker(options_->Birthday));
    DateTimePicker2->setDateTime(toPicker(options_->LastPeriod));
    DateTimePicker3->setDateTime(toPicker(options_->PeriodBeforeLast));
    refreshing_ = false;
    RadioButton1Click();
}
