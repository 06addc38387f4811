// Prints the option menu's layout as JSON, for the end-to-end tests to reach an entry by its
// name: the keyboard walks the real menu, so the tests take its order from the same table the
// program builds it from. Each entry: {"name", "kind", "children"}.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "options/OptionLayout.h"

namespace {
QString kindName(MenuKind kind) {
    switch (kind) {
        case MenuKind::Submenu: return QStringLiteral("submenu");
        case MenuKind::Toggle: return QStringLiteral("toggle");
        case MenuKind::GroupItem: return QStringLiteral("item");
        case MenuKind::Command: return QStringLiteral("command");
        case MenuKind::Separator: return QStringLiteral("separator");
    }
    return QStringLiteral("unknown");
}

QJsonArray entries(const std::vector<MenuEntry>& list) {
    QJsonArray out;
    for (const MenuEntry& e : list) {
        out.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(e.name)},
                               {QStringLiteral("kind"), kindName(e.kind)},
                               {QStringLiteral("children"), entries(e.children)}});
    }
    return out;
}
}  // namespace

int main() {
    const QByteArray json = QJsonDocument(entries(optionMenuLayout())).toJson(QJsonDocument::Indented);
    return std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout) == static_cast<size_t>(json.size())
               ? 0
               : 1;
}
