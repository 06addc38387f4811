#include "lang/LanguageFile.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <memory>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unused codes keep their value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

using Entries = QHash<QString, QString>;  // "section\nkey", both lower case -> value

Entries parse(const QString& text) {
    Entries entries;
    QString section;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == QLatin1Char(';')) continue;
        if (line.front() == QLatin1Char('[')) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            section = (end < 0 ? line.mid(1) : line.mid(1, end - 1)).trimmed().toString().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString name = section + QLatin1Char('\n') + line.left(eq).trimmed().toString().toLower();
        // The first of two equal keys is the one that counts.
        if (!entries.contains(name)) entries.insert(name, unquote(line.mid(eq + 1).toString()));
    }
    return entries;
}
}  // namespace

LanguageLookup readLanguageFile(const QString& path) {
    auto entries = std::make_shared<Entries>();
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        *entries = parse(decodeText(bytes));
    }
    return [entries](const QString& section, const QString& key, const QString& fallback) {
        const auto it = entries->constFind(section.toLower() + QLatin1Char('\n') + key.toLower());
        return it == entries->constEnd() ? fallback : it.value();
    };
}
