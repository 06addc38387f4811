#include "ui/InfoWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <string_view>

#include "ui/TabStrip.h"
#include "ui/TabArt.h"
#include "ui/PulseLabel.h"
#include "ui/ValueColumn.h"
#include "platform/Clock.h"
#include "platform/LocaleFormats.h"

namespace {
// The object name of each control by its role here. Language files and the language list
// find the controls by these names, so they stay as the window was first laid out.
// A name with %1 belongs to a row of controls numbered from `first`. The statistics
// captions and values take their names from statisticRows().
struct ControlName {
    std::string_view role;
    const char* objectName;
    int first = 0;
};
constexpr ControlName kControlNames[] = {
    {"window", "Form3"},
    {"tabs", "PageControl1"},
    {"pages", "TabSheet%1", 1},
    {"worldTimeStartBox", "GroupBox1"},
    {"startButtons", "rb%1", 1},
    {"birthdayPicker", "DateTimePicker1"},
    {"lastPeriodPicker", "DateTimePicker2"},
    {"periodBeforeLastPicker", "DateTimePicker3"},
    {"periodBeforeLastCaption", "Label150"},
    {"lastPeriodCaption", "Label151"},
    {"dateOnlyBox", "cdo"},
    {"languageCaption", "Label154"},
    {"languageBox", "CBLang"},
    {"unitsBox", "GroupBox2"},
    {"metricButton", "RadioButton1"},
    {"imperialButton", "RadioButton2"},
    {"metricWords", "Label%1", 144},
    {"imperialWords", "Label%1", 147},
    {"warningLabel", "Label143"},
    {"closeButton", "BitBtn1"},
};

// Looked up while compiling: a role missing from the table does not build.
consteval const ControlName& control(std::string_view role) {
    for (const ControlName& c : kControlNames)
        if (c.role == role) return c;
    throw "no such role in kControlNames";
}

QString nameOf(const ControlName& c, int index = 0) {
    const QLatin1String name(c.objectName);
    return c.first ? QString(name).arg(c.first + index) : QString(name);
}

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

QDateTimeEdit* makePicker(QWidget* parent, const QString& name, ClockModel& model, LocalDateTime ClockOptions::*target,
                          const bool* refreshing) {
    auto* p = new QDateTimeEdit(parent);
    p->setObjectName(name);
    p->setTimeSpec(Qt::UTC);
    p->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC));
    p->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // 24-hour form: a 12-hour hour without AM/PM would make 02:00 and 14:00 look the same.
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    p->setCalendarPopup(false);
    QObject::connect(p, &QDateTimeEdit::dateTimeChanged, p, [&model, target, refreshing](const QDateTime& dt) {
        if (!*refreshing) model.edit([&](ClockOptions& o) { o.*target = fromPicker(dt); });
    });
    return p;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Plain from the start: language files replace these texts, never with markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

}  // namespace

InfoWindow::InfoWindow(QWidget* parent, ClockModel& model, const IClock* clock)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model),
      options_(&model.options()),
      clock_(clock) {
    setObjectName(nameOf(control("window")));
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

    tabs_ = new TabStrip(this);
    tabs_->setObjectName(nameOf(control("tabs")));
    for (int i = 0; i < 10; ++i) {
        auto* page = new QWidget;
        page->setObjectName(nameOf(control("pages"), i));
        pages_[static_cast<size_t>(i)] = page;
        tabs_->addPage(page, TabArt::tabIcon(i), QLatin1String(kTabCaptions[i]));
    }
    buildOptionsTab(pages_[0]);
    buildStatisticsTabs();
    nameDateFields();
    connect(tabs_, &TabStrip::currentChanged, this, &InfoWindow::onTabChanged);

    warningLabel_ = new PulseLabel(
        QStringLiteral("Important! Specified data is APPROXIMATED! DO NOT USE IT FOR CALCULATIONS OR HEALTH!!!"), this);
    warningLabel_->setObjectName(nameOf(control("warningLabel")));
    QFont bold = font();
    bold.setBold(true);
    warningLabel_->setFont(bold);

    closeButton_ = new QPushButton(TabArt::closePicture(), QStringLiteral("Exit!"), this);
    closeButton_->setObjectName(nameOf(control("closeButton")));
    closeButton_->setIconSize(QSize(24, 24));
    closeButton_->setCursor(Qt::PointingHandCursor);
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        hide();
        emit shownChanged(false);
    });
    connect(&model_, &ClockModel::optionsChanged, this, &InfoWindow::refreshFromOptions);

    // Created stopped: the pulse starts when the window is first shown.
    pulseTimer_ = new QTimer(this);
    pulseTimer_->setObjectName(QStringLiteral("pulseTimer"));
    pulseTimer_->setTimerType(Qt::CoarseTimer);
    pulseTimer_->setInterval(200);
    connect(pulseTimer_, &QTimer::timeout, this, &InfoWindow::onPulseTick);
    greenPulseTimer_ = new QTimer(this);
    greenPulseTimer_->setObjectName(QStringLiteral("greenPulseTimer"));
    greenPulseTimer_->setTimerType(Qt::CoarseTimer);
    greenPulseTimer_->setInterval(300);
    connect(greenPulseTimer_, &QTimer::timeout, this, &InfoWindow::onGreenPulseTick);

    resetPulse();
    refreshFromOptions();
    layoutBottom();
}

void InfoWindow::buildOptionsTab(QWidget* page) {
    worldTimeStartBox_ = new QGroupBox(QStringLiteral("Start of World's Time"), page);
    worldTimeStartBox_->setObjectName(nameOf(control("worldTimeStartBox")));
    worldTimeStartBox_->setGeometry(8, 6, 695, 282);
    startGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 16; ++i) {
        auto* b = new QRadioButton(QLatin1String(kStartCaptions[i]), worldTimeStartBox_);
        b->setObjectName(nameOf(control("startButtons"), i));
        b->setCursor(Qt::PointingHandCursor);
        startButtons_[static_cast<size_t>(i)] = b;
        startGroup_->addButton(b, i + 1);
    }
    // Left column with the birthday picker under the birthday button; the two picker rows
    // of the last female periods close it. Buttons are placed by their WorldTimeStart value.
    const auto startButton = [this](int value) { return startButtons_[static_cast<size_t>(value - 1)]; };
    const int top = 20;
    startButton(1)->setGeometry(12, top, 330, 20);
    birthdayPicker_ = makePicker(worldTimeStartBox_, nameOf(control("birthdayPicker")), model_, &ClockOptions::Birthday,
                                 &refreshing_);
    birthdayPicker_->setGeometry(32, top + 22, 150, 21);
    int y = top + 48;
    for (int n : {2, 9, 15, 8, 10, 11, 14}) {
        startButton(n)->setGeometry(12, y, 330, 20);
        y += kRowHeight;
    }
    periodBeforeLastCaption_ = makeLabel(worldTimeStartBox_, nameOf(control("periodBeforeLastCaption")),
                                         QStringLiteral("Before the Last Female Period"), QRect(32, y + 4, 180, 20));
    periodBeforeLastPicker_ = makePicker(worldTimeStartBox_, nameOf(control("periodBeforeLastPicker")),
                                         model_, &ClockOptions::PeriodBeforeLast, &refreshing_);
    periodBeforeLastPicker_->setGeometry(214, y + 3, 150, 21);
    y += 26;
    lastPeriodCaption_ = makeLabel(worldTimeStartBox_, nameOf(control("lastPeriodCaption")),
                                   QStringLiteral("Last Female Period"), QRect(32, y + 4, 180, 20));
    lastPeriodPicker_ = makePicker(worldTimeStartBox_, nameOf(control("lastPeriodPicker")),
                                   model_, &ClockOptions::LastPeriod, &refreshing_);
    lastPeriodPicker_->setGeometry(214, y + 3, 150, 21);
    y = top;
    for (int n : {3, 4, 6, 5, 7, 12, 13, 16}) {
        startButton(n)->setGeometry(380, y, 300, 20);
        y += kRowHeight;
    }
    connect(startGroup_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !refreshing_) model_.edit([id](ClockOptions& o) { o.WorldTimeStart = id; });
    });

    dateOnlyBox_ = new QCheckBox(QStringLiteral("Use Date only (without time shift)"), page);
    dateOnlyBox_->setObjectName(nameOf(control("dateOnlyBox")));
    dateOnlyBox_->setCursor(Qt::PointingHandCursor);
    dateOnlyBox_->setToolTip(QStringLiteral(
        "If Checked then Use Date Only (without time shift), else Use Date And Time of Start of World's Time"));
    dateOnlyBox_->setGeometry(14, 296, 330, 20);
    connect(dateOnlyBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) model_.edit([on](ClockOptions& o) { o.DateOnly = on; });
    });

    languageCaption_ = makeLabel(page, nameOf(control("languageCaption")), QStringLiteral("Language:"),
                                 QRect(14, 326, 200, 16));
    languageBox_ = new QComboBox(page);
    languageBox_->setObjectName(nameOf(control("languageBox")));
    languageBox_->setEditable(false);
    languageBox_->addItem(QStringLiteral("English (Default)"));
    languageBox_->setGeometry(14, 344, 230, 22);
    connect(languageBox_, &QComboBox::activated, this, &InfoWindow::languageChosen);

    unitsBox_ = new QGroupBox(QStringLiteral("Units"), page);
    unitsBox_->setObjectName(nameOf(control("unitsBox")));
    metricButton_ = new QRadioButton(QStringLiteral("Metric"), unitsBox_);
    metricButton_->setObjectName(nameOf(control("metricButton")));
    imperialButton_ = new QRadioButton(QStringLiteral("British / American"), unitsBox_);
    imperialButton_->setObjectName(nameOf(control("imperialButton")));
    const char* const metric[3] = {"Kilometers", "Liters", "Kilogramms"};
    const char* const imperial[3] = {"Miles", "Gallons", "Pounds"};
    for (int i = 0; i < 3; ++i) {
        metricWords_[static_cast<size_t>(i)] =
            makeLabel(unitsBox_, nameOf(control("metricWords"), i), QLatin1String(metric[i]), QRect());
        imperialWords_[static_cast<size_t>(i)] =
            makeLabel(unitsBox_, nameOf(control("imperialWords"), i), QLatin1String(imperial[i]), QRect());
    }
    for (QRadioButton* b : {metricButton_, imperialButton_})
        connect(b, &QRadioButton::toggled, this, [this] { unitsChanged(); });
    layoutUnitsBox();
}

void InfoWindow::layoutUnitsBox() {
    // The designed places: the group at 388..703, Metric at 12 (130 wide), British /
    // American at 150 (160 wide), the unit words 18 further in, 110 wide.
    constexpr int kRight = 703, kTop = 294, kHeight = 104;
    constexpr int kFirstColumn = 12, kSecondColumn = 150, kIndent = 18, kGap = 8;
    const auto columnWidth = [](QRadioButton* button, int designed, const std::array<QLabel*, 3>& words) {
        int width = std::max(designed, button->sizeHint().width());
        for (QLabel* w : words) width = std::max(width, kIndent + std::max(110, w->sizeHint().width()));
        return width;
    };
    const int metricWidth = columnWidth(metricButton_, 130, metricWords_);
    const int imperialWidth = columnWidth(imperialButton_, 160, imperialWords_);
    const int secondColumn = std::max(kSecondColumn, kFirstColumn + metricWidth + kGap);
    const int titleWidth = unitsBox_->fontMetrics().horizontalAdvance(unitsBox_->title()) + 2 * kFirstColumn;
    const int width = std::max({315, secondColumn + imperialWidth + 5, titleWidth});
    unitsBox_->setGeometry(kRight - width, kTop, width, kHeight);
    metricButton_->setGeometry(kFirstColumn, 20, metricWidth, 20);
    imperialButton_->setGeometry(secondColumn, 20, imperialWidth, 20);
    for (int i = 0; i < 3; ++i) {
        const int y = 44 + 18 * i;
        metricWords_[static_cast<size_t>(i)]->setGeometry(kFirstColumn + kIndent, y, metricWidth - kIndent, 16);
        imperialWords_[static_cast<size_t>(i)]->setGeometry(secondColumn + kIndent, y, imperialWidth - kIndent, 16);
    }
}

bool InfoWindow::setCaption(const QString& name, const QString& text) {
    // A page's caption is its tab's text; the tab strip is no QTabWidget.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->page(i)->objectName() == name) {
            tabs_->setTabText(i, text);
            return true;
        }
    return setStandardCaption(this, name, text);
}

void InfoWindow::captionsChanged() { layoutUnitsBox(); }

void InfoWindow::buildStatisticsTabs() {
    QFont bold = font();
    bold.setBold(true);
    const QColor navy(0, 0, 128);
    QString tab;
    int pageIndex = 0;
    ValueColumn* column = nullptr;
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const StatisticRow& r = rows[i];
        if (tab != QLatin1String(r.tab)) {
            tab = QLatin1String(r.tab);
            ++pageIndex;
            column = new ValueColumn(pages_[static_cast<size_t>(pageIndex)], 20, kRowHeight);
            column->setObjectName(QStringLiteral("valueColumn%1").arg(pageIndex));
            column->setFont(bold);
            column->setColour(navy);
            valueColumns_[static_cast<size_t>(pageIndex)] = column;
        }
        const int row = column->addRow(QStringLiteral("00:00:00"));
        const int y = 12 + row * kRowHeight;
        QLabel* caption = makeLabel(pages_[static_cast<size_t>(pageIndex)], QLatin1String(r.captionLabel), QLatin1String(r.caption), QRect(8, y, 300, 20));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statisticCaptions_[i] = caption;
        valuePlaces_[i] = {pageIndex, row};
        column->setGeometry(318, 12, 380, column->sizeHint().height());
    }
}

void InfoWindow::resetPulse() {
    shown_ = false;
    pulseRed_ = pulseGreen_ = pulseBlue_ = 0;
    redRising_ = greenRising_ = blueRising_ = true;
}

void InfoWindow::onShown() {
    greyOtherUnitWords();
    shown_ = true;
    // The pulse runs only while it can be seen; hidden, it would wake the clock eight
    // times a second for nothing. It goes on from the levels it had.
    pulseTimer_->start();
    greenPulseTimer_->start();
    applyPulseColours();
}

void InfoWindow::onHidden() {
    shown_ = false;
    pulseTimer_->stop();
    greenPulseTimer_->stop();
}

void InfoWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore by the window manager is no new show.
    if (!e->spontaneous()) onShown();
}

void InfoWindow::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) onHidden();
}

void InfoWindow::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    if (e->isAccepted()) emit shownChanged(false);
}

void InfoWindow::reject() {
    // Escape closes the window as its button does.
    QDialog::reject();
    emit shownChanged(false);
}

void InfoWindow::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    emit moved(pos());
}

void InfoWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutBottom();
}

void InfoWindow::layoutBottom() {
    if (!tabs_ || !closeButton_ || !warningLabel_) return;
    const int w = width(), h = height();
    tabs_->setGeometry(0, 0, w, h - kBottomStrip);
    closeButton_->setGeometry(w - kButtonWidth - 6, h - kButtonHeight - 7, kButtonWidth, kButtonHeight);
    warningLabel_->setGeometry(6, h - kBottomStrip + 3, w - kButtonWidth - 18, kBottomStrip - 6);
}

void InfoWindow::greyOtherUnitWords() {
    const bool metric = metricButton_->isChecked();
    for (QLabel* l : metricWords_) l->setEnabled(metric);
    for (QLabel* l : imperialWords_) l->setEnabled(!metric);
}

void InfoWindow::unitsChanged() {
    if (!refreshing_) {
        const Units units = metricButton_->isChecked()     ? Units::Metric
                            : imperialButton_->isChecked() ? Units::BritishAmerican
                                                           : Units::None;
        model_.edit([units](ClockOptions& o) { o.Units = units; });
    }
    greyOtherUnitWords();
}

void InfoWindow::stepPulse(int32_t& level, bool& rising) {
    if (rising) {
        level += 12;
        if (level > 220) rising = false;
    } else {
        level -= 12;
        if (level <= 12) rising = true;
    }
}

void InfoWindow::onPulseTick() {
    stepPulse(pulseRed_, redRising_);
    stepPulse(pulseBlue_, blueRising_);
    pulsed_ = true;
    if (shown_) applyPulseColours();
}

void InfoWindow::applyPulseColours() {
    if (!pulsed_) return;
    warningLabel_->setTextColour(QColor(pulseRed_ & 0xFF, pulseGreen_ & 0xFF, 0));
    // Only the values in view: the other tabs take the colour when they come into view.
    if (ValueColumn* column = valueColumns_[static_cast<size_t>(tabs_->currentIndex())])
        column->setColour(QColor(0, pulseGreen_ & 0xFF, pulseBlue_ & 0xFF));
}

void InfoWindow::onTabChanged() {
    if (shown_) applyPulseColours();
    refreshValuesInView();
}

void InfoWindow::onGreenPulseTick() { stepPulse(pulseGreen_, greenRising_); }

void InfoWindow::setNumberMarks(const NumberMarks& marks) { marks_ = marks; }

QString InfoWindow::statisticText(int row) const {
    const ValuePlace& place = valuePlaces_.at(static_cast<size_t>(row));
    return valueColumns_[static_cast<size_t>(place.page)]->text(place.row);
}

void InfoWindow::updateLifeStatistics(int64_t elapsedSeconds) {
    if (!shown_) return;
    statisticsRefreshed_ = true;
    lastElapsedSeconds_ = elapsedSeconds;
    lastMetric_ = options_->Units == Units::Metric;
    refreshValuesInView();
}


void InfoWindow::refreshValuesInView() {
    // Only the tab in view is formatted; another tab is when it comes into view.
    const int page = tabs_->currentIndex();
    ValueColumn* column = valueColumns_[static_cast<size_t>(page)];
    if (!statisticsRefreshed_ || !column) return;
    const UnitChoice units = unitChoice(lastMetric_);
    const LifeQuantities q = LifeQuantities::from(lastElapsedSeconds_, units.DistanceDivisor);
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ValuePlace& place = valuePlaces_[i];
        if (place.page != page) continue;
        if (rows[i].value) {
            column->setText(place.row, lifeStatisticText(rows[i], q, units, marks_));
        } else {
            const LocalDateTime now = clock_ ? clock_->now() : LocalDateTime{};
            column->setText(place.row, LocaleFormats::shortDate(now) + QLatin1Char(' ') + LocaleFormats::longTime(now));
        }
    }
}

void InfoWindow::refreshFromOptions() {
    refreshing_ = true;
    startGroup_->setExclusive(false);
    for (size_t i = 0; i < startButtons_.size(); ++i)
        startButtons_[i]->setChecked(options_->WorldTimeStart == static_cast<int>(i) + 1);
    startGroup_->setExclusive(true);
    dateOnlyBox_->setChecked(options_->DateOnly);
    metricButton_->setAutoExclusive(false);
    imperialButton_->setAutoExclusive(false);
    metricButton_->setChecked(options_->Units == Units::Metric);
    imperialButton_->setChecked(options_->Units == Units::BritishAmerican);
    metricButton_->setAutoExclusive(true);
    imperialButton_->setAutoExclusive(true);
    birthdayPicker_->setDateTime(toPicker(options_->Birthday));
    lastPeriodPicker_->setDateTime(toPicker(options_->LastPeriod));
    periodBeforeLastPicker_->setDateTime(toPicker(options_->PeriodBeforeLast));
    refreshing_ = false;
    greyOtherUnitWords();
}

void InfoWindow::nameDateFields() {
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    birthdayPicker_->setAccessibleName(plain(startButtons_[0]->text()));
    lastPeriodPicker_->setAccessibleName(plain(lastPeriodCaption_->text()));
    periodBeforeLastPicker_->setAccessibleName(plain(periodBeforeLastCaption_->text()));
}

void InfoWindow::showLanguages(const QStringList& entries, int selected) {
    // Filled in code, so nothing here is a pick of the user.
    const QSignalBlocker quiet(languageBox_);
    languageBox_->clear();
    languageBox_->addItems(entries);
    languageBox_->setCurrentIndex(selected);
}
