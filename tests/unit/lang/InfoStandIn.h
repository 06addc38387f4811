/*
 * Builds a throwaway settings window for tests: a root widget with ten tab pages, filled entirely
 * in the constructor. The add helper creates most controls, names them and places them in the
 * parent's layout, so a container gets its layout before its children. The raw pointers give tests
 * direct access to a few of the controls.
 */
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

// A small widget tree with the component names of the information window, laid out
// nothing like the real one: the language code must find its controls by name only.
struct InfoStandIn {
    // Owns the whole tree: Qt deletes children with their parent, so the raw pointers below dangle
    // once root is gone. A QApplication must exist before this is constructed.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QTabWidget* tabs = nullptr;
    QComboBox* languageBox = nullptr;
    QLabel* unitsWord = nullptr;
    QCheckBox* dateOnlyBox = nullptr;

    template <typename W>
    W* add(QWidget* parent, const QString& name, const QString& text) {
        // W needs a (text, parent) constructor, which is why the combo box below is built by hand.
        // Without a layout on the parent, the control would still be its child, but unplaced.
        auto* w = new W(text, parent);
        w->setObjectName(name);
        if (parent->layout()) parent->layout()->addWidget(w);
        return w;
    }

    InfoStandIn() {
        root->setObjectName(QStringLiteral("Form3"));
        root->setWindowTitle(QStringLiteral("Information / Settings"));
        new QVBoxLayout(root.get());
        tabs = new QTabWidget(root.get());
        root->layout()->addWidget(tabs);
        // Slot 0 stays null so that pages[i] is TabSheet i. The pages start without a parent;
        // addTab hands them to the tab widget.
        QWidget* pages[11] = {};
        for (int i = 1; i <= 10; ++i) {
            pages[i] = new QWidget;
            pages[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i));
            new QVBoxLayout(pages[i]);
            tabs->addTab(pages[i], QStringLiteral("Sheet %1").arg(i));
        }
        QWidget* options = pages[1];
        auto* gb1 = add<QGroupBox>(options, QStringLiteral("GroupBox1"), QStringLiteral(" Start of World's Time "));
        new QVBoxLayout(gb1);
        for (int i = 1; i <= 16; ++i)
            add<QRadioButton>(gb1, QStringLiteral("rb%1").arg(i), QStringLiteral("rb %1 (with a date)").arg(i));
        add<QLabel>(gb1, QStringLiteral("Label150"), QStringLiteral("Before the Last Female Period:"));
        add<QLabel>(gb1, QStringLiteral("Label151"), QStringLiteral("Last Female Period:"));
        dateOnlyBox = add<QCheckBox>(options, QStringLiteral("cdo"), QStringLiteral("Date only"));
        dateOnlyBox->setToolTip(QStringLiteral("Ignore the time of day"));
        auto* gb2 = add<QGroupBox>(options, QStringLiteral("GroupBox2"), QStringLiteral(" Units "));
        new QVBoxLayout(gb2);
        add<QRadioButton>(gb2, QStringLiteral("RadioButton1"), QStringLiteral("Metric (km)"));
        add<QRadioButton>(gb2, QStringLiteral("RadioButton2"), QStringLiteral("British (miles)"));
        unitsWord = add<QLabel>(gb2, QStringLiteral("Label152"), QStringLiteral("km, kg, l"));
        add<QLabel>(options, QStringLiteral("Label154"), QStringLiteral("Lang:"));
        languageBox = new QComboBox(options);
        languageBox->setObjectName(QStringLiteral("CBLang"));
        languageBox->addItem(QStringLiteral("English (Default)"));
        options->layout()->addWidget(languageBox);
        // Row captions of the statistics pages; which page holds which row does not matter.
        for (int n = 1; n <= 141; n += 2)
            add<QLabel>(pages[2 + (n / 16) % 9], QStringLiteral("Label%1").arg(n), QStringLiteral("row %1").arg(n));
        // The loop above fills pages 2 to 10: n = 1 gives 2 + 0, n = 141 gives 2 + 8. It ends at
        // 141, so it makes no second Label143, Label151 or Label153.
        add<QLabel>(pages[8], QStringLiteral("Label153"), QStringLiteral("row 153"));
        add<QLabel>(root.get(), QStringLiteral("Label143"), QStringLiteral("warning"));
        add<QPushButton>(root.get(), QStringLiteral("BitBtn1"), QStringLiteral("Close"));
    }
};
