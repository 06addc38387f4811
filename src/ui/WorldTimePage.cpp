/*
 * Builds the options tab and ties its controls to the model in both directions. A user's change
 * goes through model_.edit() into one field of ClockOptions; the model's optionsChanged signal
 * leads to followOptions(), which sets the controls with their signals blocked, so that showing a
 * value is not taken for an edit. pickers_ pairs each date field with the option it edits and
 * drives that part of the refresh. The language list stands apart: showLanguages() fills it and
 * languageChosen reports a pick, without an edit of the model.
 */
#include "ui/WorldTimePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "options/ClockModel.h"
#include "platform/ShownText.h"
#include "ui/InfoControlNames.h"
#include "ui/PlainLabel.h"

using info_names::control;
using info_names::nameOf;

namespace {
constexpr int kRowHeight = 22;

// A click in a date field selects the section under it, so that typing replaces that section:
// with only a cursor placed, digits typed into a full section are refused.
class SelectSectionOnClick : public QObject {
public:
    // The field is also the parent, so the filter is deleted with it and field_ cannot outlive its
    // target.
    explicit SelectSectionOnClick(QDateTimeEdit* field) : QObject(field), field_(field) {}

protected:
    // Acts on the release, when the press has already put the cursor into the clicked section, so
    // currentSection() names that one. The event is passed on, not swallowed: the line edit still
    // handles it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            auto* line = qobject_cast<QLineEdit*>(watched);
            // A dragged selection is the user's own and stays.
            if (line && !line->hasSelectedText()) field_->setSelectedSection(field_->currentSection());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDateTimeEdit* field_;
};

// The position is the meaning: caption i belongs to WorldTimeStart i + 1, so "Birthday" is 1 and
// the last entry 16. Reordering the list would put captions on other values.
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
}  // namespace

WorldTimePage::WorldTimePage(ClockModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(nameOf(control("pages"), 0));
    buildStartBox();

    dateOnlyBox_ = new QCheckBox(QStringLiteral("Use Date only (without time shift)"), this);
    dateOnlyBox_->setObjectName(nameOf(control("dateOnlyBox")));
    dateOnlyBox_->setCursor(Qt::PointingHandCursor);
    dateOnlyBox_->setToolTip(QStringLiteral(
        "If Checked then Use Date Only (without time shift), else Use Date And Time of Start of World's Time"));
    dateOnlyBox_->setGeometry(14, 296, 330, 20);
    connect(dateOnlyBox_, &QCheckBox::toggled, this,
            [this](bool on) { model_.edit([on](ClockOptions& o) { o.DateOnly = on; }); });

    languageCaption_ = makePlainLabel(this, nameOf(control("languageCaption")), QStringLiteral("Language:"),
                                      QRect(14, 326, 200, 16));
    languageBox_ = new QComboBox(this);
    languageBox_->setObjectName(nameOf(control("languageBox")));
    languageBox_->setEditable(false);
    languageBox_->addItem(QStringLiteral("English (Default)"));
    languageBox_->setGeometry(14, 344, 230, 22);
    // QComboBox sends activated only for a pick by the user, not when code sets the index.
    connect(languageBox_, &QComboBox::activated, this, &WorldTimePage::languageChosen);

    buildUnitsBox();
    nameDateFields();
    // Needs both boxes built, as it sets the start buttons, the pickers, the unit buttons and the
    // unit words. The controls thus show the current options before the first optionsChanged
    // arrives.
    followOptions(model_.options());
    connect(&model_, &ClockModel::optionsChanged, this, [this] { followOptions(model_.options()); });
}

// `field` says which date of ClockOptions the picker edits; the same member pointer serves for
// writing in the handler below and for reading in followOptions(). worldTimeStartBox_ must already
// exist, being the parent.
QDateTimeEdit* WorldTimePage::makePicker(const QString& name, LocalDateTime ClockOptions::*field) {
    auto* p = new QDateTimeEdit(worldTimeStartBox_);
    p->setObjectName(name);
    p->setTimeSpec(Qt::UTC);
    p->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC));
    p->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // 24-hour form: a 12-hour hour without AM/PM would make 02:00 and 14:00 look the same.
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    p->setCalendarPopup(false);
    // Clicks land on the line edit inside the date field, so the filter is installed there and not
    // on the field itself.
    if (auto* line = p->findChild<QLineEdit*>()) line->installEventFilter(new SelectSectionOnClick(p));
    // Connected after the range and format are set, so that this setup cannot reach the model as
    // an edit.
    connect(p, &QDateTimeEdit::dateTimeChanged, this, [this, field](const QDateTime& dt) {
        const LocalDateTime value = fromPicker(dt);
        model_.edit([field, value](ClockOptions& o) { o.*field = value; });
    });
    // followOptions() refreshes the pickers in this list; one left out would no longer follow the
    // model.
    pickers_.push_back({p, field});
    return p;
}

void WorldTimePage::buildStartBox() {
    worldTimeStartBox_ = new QGroupBox(QStringLiteral("Start of World's Time"), this);
    worldTimeStartBox_->setObjectName(nameOf(control("worldTimeStartBox")));
    worldTimeStartBox_->setGeometry(8, 6, 695, 282);
    startGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 16; ++i) {
        auto* b = new QRadioButton(QLatin1String(kStartCaptions[i]), worldTimeStartBox_);
        b->setObjectName(nameOf(control("startButtons"), i));
        b->setCursor(Qt::PointingHandCursor);
        startButtons_[static_cast<size_t>(i)] = b;
        // The id is the option's value itself (button 0 has id 1), so the toggle handler can store
        // it in WorldTimeStart unchanged.
        startGroup_->addButton(b, i + 1);
    }
    // Left column with the birthday picker under the birthday button; the two picker rows
    // of the last female periods close it. Buttons are placed by their WorldTimeStart value.
    const auto startButton = [this](int value) { return startButtons_[static_cast<size_t>(value - 1)]; };
    const int top = 20;
    startButton(1)->setGeometry(12, top, 330, 20);
    birthdayPicker_ = makePicker(nameOf(control("birthdayPicker")), &ClockOptions::Birthday);
    birthdayPicker_->setGeometry(32, top + 22, 150, 21);
    int y = top + 48;
    // These are WorldTimeStart values, not array positions. Together with 1 above and the right
    // column's list they name each of 1 to 16 once; a value missing from both lists would leave
    // its button without a place.
    for (int n : {2, 9, 15, 8, 10, 11, 14}) {
        startButton(n)->setGeometry(12, y, 330, 20);
        y += kRowHeight;
    }
    // Seven rows of 22 starting at 68 bring y to 222, so this picker sits at 225 and the next, 26
    // lower, at 251. That one ends at 272, inside the box's height of 282.
    periodBeforeLastCaption_ = makePlainLabel(worldTimeStartBox_, nameOf(control("periodBeforeLastCaption")),
                                              QStringLiteral("Before the Last Female Period"), QRect(32, y + 4, 180, 20));
    periodBeforeLastPicker_ = makePicker(nameOf(control("periodBeforeLastPicker")), &ClockOptions::PeriodBeforeLast);
    periodBeforeLastPicker_->setGeometry(214, y + 3, 150, 21);
    y += 26;
    lastPeriodCaption_ = makePlainLabel(worldTimeStartBox_, nameOf(control("lastPeriodCaption")),
                                        QStringLiteral("Last Female Period"), QRect(32, y + 4, 180, 20));
    lastPeriodPicker_ = makePicker(nameOf(control("lastPeriodPicker")), &ClockOptions::LastPeriod);
    lastPeriodPicker_->setGeometry(214, y + 3, 150, 21);
    y = top;
    for (int n : {3, 4, 6, 5, 7, 12, 13, 16}) {
        startButton(n)->setGeometry(380, y, 300, 20);
        y += kRowHeight;
    }
    // Switching buttons toggles two of them, the old one off and the new one on; only the one
    // going on is stored.
    connect(startGroup_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) model_.edit([id](ClockOptions& o) { o.WorldTimeStart = id; });
    });
}

void WorldTimePage::buildUnitsBox() {
    unitsBox_ = new QGroupBox(QStringLiteral("Units"), this);
    unitsBox_->setObjectName(nameOf(control("unitsBox")));
    metricButton_ = new QRadioButton(QStringLiteral("Metric"), unitsBox_);
    metricButton_->setObjectName(nameOf(control("metricButton")));
    imperialButton_ = new QRadioButton(QStringLiteral("British / American"), unitsBox_);
    imperialButton_->setObjectName(nameOf(control("imperialButton")));
    const char* const metric[3] = {"Kilometers", "Liters", "Kilogramms"};
    const char* const imperial[3] = {"Miles", "Gallons", "Pounds"};
    // The words get empty rectangles here; layoutUnitsBox() places them at the end, once their
    // texts can be measured.
    for (int i = 0; i < 3; ++i) {
        metricWords_[static_cast<size_t>(i)] =
            makePlainLabel(unitsBox_, nameOf(control("metricWords"), i), QLatin1String(metric[i]), QRect());
        imperialWords_[static_cast<size_t>(i)] =
            makePlainLabel(unitsBox_, nameOf(control("imperialWords"), i), QLatin1String(imperial[i]), QRect());
    }
    // The button the user checks names the units (the other one's uncheck says nothing).
    const std::pair<QRadioButton*, Units> buttons[] = {{metricButton_, Units::Metric},
                                                       {imperialButton_, Units::BritishAmerican}};
    for (const auto& [button, units] : buttons)
        connect(button, &QRadioButton::toggled, this, [this, units = units](bool on) {
            if (on) model_.edit([units](ClockOptions& o) { o.Units = units; });
        });
    layoutUnitsBox();
}

void WorldTimePage::layoutUnitsBox() {
    // The designed places: the group at 388..703, Metric at 12 (130 wide), British /
    // American at 150 (160 wide), the unit words 18 further in, 110 wide.
    constexpr int kRight = 703, kTop = 294, kHeight = 104;
    constexpr int kFirstColumn = 12, kSecondColumn = 150, kIndent = 18, kGap = 8;
    // A column is as wide as the largest of its designed width, its button and its indented words.
    // A word needing 130 pixels makes the Metric column 18 + 130 = 148 wide instead of 130.
    const auto columnWidth = [](QRadioButton* button, int designed, const std::array<QLabel*, 3>& words) {
        int width = std::max(designed, button->sizeHint().width());
        for (QLabel* w : words) width = std::max(width, kIndent + std::max(110, w->sizeHint().width()));
        return width;
    };
    const int metricWidth = columnWidth(metricButton_, 130, metricWords_);
    const int imperialWidth = columnWidth(imperialButton_, 160, imperialWords_);
    // The designed Metric width gives 12 + 130 + 8 = 150, just the designed second column; a width
    // of 148 moves that column to 168.
    const int secondColumn = std::max(kSecondColumn, kFirstColumn + metricWidth + kGap);
    const int titleWidth = unitsBox_->fontMetrics().horizontalAdvance(unitsBox_->title()) + 2 * kFirstColumn;
    // At the designed sizes 150 + 160 + 5 = 315, which puts the left edge at 703 - 315 = 388. With
    // the second column at 168 the group is 333 wide and starts at 370.
    const int width = std::max({315, secondColumn + imperialWidth + 5, titleWidth});
    unitsBox_->setGeometry(kRight - width, kTop, width, kHeight);
    metricButton_->setGeometry(kFirstColumn, 20, metricWidth, 20);
    imperialButton_->setGeometry(secondColumn, 20, imperialWidth, 20);
    for (int i = 0; i < 3; ++i) {
        const int y = 44 + 18 * i;
        // The indent is taken off the width again, so that the words end where their column ends
        // and cannot run into the next one.
        metricWords_[static_cast<size_t>(i)]->setGeometry(kFirstColumn + kIndent, y, metricWidth - kIndent, 16);
        imperialWords_[static_cast<size_t>(i)]->setGeometry(secondColumn + kIndent, y, imperialWidth - kIndent, 16);
    }
}

// Both calls read the texts the controls have now, so the new captions must be set before this is
// called.
void WorldTimePage::captionsChanged() {
    layoutUnitsBox();
    nameDateFields();
}

void WorldTimePage::greyOtherUnitWords(Units chosen) {
    const bool metric = chosen == Units::Metric;
    for (QLabel* l : metricWords_) l->setEnabled(metric);
    for (QLabel* l : imperialWords_) l->setEnabled(!metric);
}

void WorldTimePage::followOptions(const ClockOptions& options) {
    // Set quietly: showing the model's options is no edit of them. A control already
    // showing its value is left alone (a field being edited keeps its cursor).
    const QSignalBlocker quietGroup(startGroup_);
    // An exclusive group does not let its checked button be unchecked, so a WorldTimeStart outside
    // 1 to 16 could not be shown as no choice. It is made exclusive again below, or the user could
    // check several.
    startGroup_->setExclusive(false);
    for (size_t i = 0; i < startButtons_.size(); ++i) {
        // The button's own toggled signal and the group's idToggled come from two objects, so each
        // needs its own blocker.
        const QSignalBlocker quiet(startButtons_[i]);
        startButtons_[i]->setChecked(options.WorldTimeStart == static_cast<int>(i) + 1);
    }
    startGroup_->setExclusive(true);
    {
        const QSignalBlocker quiet(dateOnlyBox_);
        dateOnlyBox_->setChecked(options.DateOnly);
    }
    {
        // Both unchecked (an empty settings file) is shown as such: neither is exclusive meanwhile.
        const QSignalBlocker quietMetric(metricButton_), quietImperial(imperialButton_);
        metricButton_->setAutoExclusive(false);
        imperialButton_->setAutoExclusive(false);
        metricButton_->setChecked(options.Units == Units::Metric);
        imperialButton_->setChecked(options.Units == Units::BritishAmerican);
        metricButton_->setAutoExclusive(true);
        imperialButton_->setAutoExclusive(true);
    }
    for (const Picker& p : pickers_) {
        const QDateTime shown = toPicker(options.*p.field);
        // A date typed by the user and already stored compares equal here, so the field is not set
        // again in the middle of typing.
        if (p.edit->dateTime() == shown) continue;
        const QSignalBlocker quiet(p.edit);
        p.edit->setDateTime(shown);
    }
    greyOtherUnitWords(options.Units);
}

void WorldTimePage::nameDateFields() {
    // An ampersand in a caption marks its shortcut letter and is not part of the name: "Birth&day"
    // is to be read as "Birthday".
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    birthdayPicker_->setAccessibleName(plain(startButtons_[0]->text()));
    lastPeriodPicker_->setAccessibleName(plain(lastPeriodCaption_->text()));
    periodBeforeLastPicker_->setAccessibleName(plain(periodBeforeLastCaption_->text()));
}

void WorldTimePage::showLanguages(const QStringList& entries, int selected) {
    // Filled in code, so nothing here is a pick of the user.
    const QSignalBlocker quiet(languageBox_);
    // Entry i of the box is entries[i], so the index languageChosen passes on is a position in the
    // list given here.
    languageBox_->clear();
    // The names come from the language files: shown as text, nothing in them shown as a box.
    for (const QString& name : entries) languageBox_->addItem(shownText(name));
    languageBox_->setCurrentIndex(selected);
}
