#pragma once
#include <QLabel>

// A label of the information window: named for the language files, plain text from the
// start (language files replace these texts, never with markup).
inline QLabel* makePlainLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}
