/*
 * Keeps an INI text as a vector of parsed lines, so that reads look names up in it and writes
 * touch just the lines concerned. Bytes go through fromBytes(), which settles encoding, byte-order
 * mark and line break, then cuts the text into lines for parseLine(); toBytes() joins them again
 * with the settings remembered. Lookups run through findSection(), sectionEnd() and findKey(),
 * whose indexes hold until a line is inserted or erased. Edits stay in memory until save() or
 * saveAs(). readValue() applies the same matching rules to raw bytes without building a document.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes map to the same code points,
// so every byte sequence decodes and encodes back unchanged.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid; this test also keeps p[i + k]
        // inside the buffer.
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The checks above let these through: E0 80 AF gives 0x2F (overlong), ED A0 80 gives
        // 0xD800 (a surrogate), F4 90 80 80 gives 0x110000.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Takes off a single pair: ''a'' becomes 'a'. The size test keeps a lone quote, which is its own
// first and last character, from counting as a pair.
QString stripQuotes(QString v) {
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

}  // namespace

QString IniFile::decodeText(const QByteArray& bytes, bool* wasUtf8) {
    const bool utf8 = isValidUtf8(bytes);
    if (wasUtf8) *wasUtf8 = utf8;
    return decodeAs(bytes, utf8);
}

QString IniFile::decodeAs(QByteArrayView bytes, bool utf8) {
    if (utf8) {
        // Our caller has taken off the file's own byte-order mark; a second one is text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes outside 0x80..0x9F have the same number in Windows-1252 and Unicode: 0xE9 becomes
        // U+00E9, while 0x80 goes through the table to U+20AC.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

// Reverses the table lookup of decodeAs(). A character with no Windows-1252 byte becomes '?' and
// makes `ok` false, so a caller must test `ok` before it uses the bytes; toBytes() falls back to
// UTF-8 then.
QByteArray IniFile::encodeWindows1252(const QString& text, bool* ok) {
    QByteArray out;
    out.reserve(text.size());
    bool good = true;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) found = i;
        if (found < 0) {
            good = false;
            out.append('?');
        } else {
            out.append(static_cast<char>(0x80 + found));
        }
    }
    if (ok) *ok = good;
    return out;
}

// Gives no value for empty text, a sign or "0x" without digits, a stray character or a number out
// of range, so callers can tell these from a real 0.
std::optional<int> IniFile::parseInteger(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (t.size() - i > 2 && t[i] == QLatin1Char('0') && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= t.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        // isDigit() also accepts digits of other scripts, hence the ASCII test before '0' is
        // subtracted.
        const int d = t[i].isDigit() && t[i].unicode() < 0x80 ? t[i].unicode() - '0'
                      : base == 16 && t[i].toLower() >= QLatin1Char('a') && t[i].toLower() <= QLatin1Char('f')
                          ? t[i].toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= base) return std::nullopt;
        // The limit is tested after each digit, so `value` never passes 0xFFFFFFFF * 16 + 15 and
        // the qint64 can't overflow on a long text.
        value = value * base + d;
        // Hexadecimal spans the full 32 bits ("0xFFFFFFFF" is -1); decimal must fit.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL)) return std::nullopt;
    }
    if (base == 16) {
        const auto bits = static_cast<quint32>(value);
        const int v = static_cast<int>(bits);
        // Negated as unsigned, which wraps instead of overflowing: "-0x1" gives 0xFFFFFFFF, that
        // is -1.
        return negative ? static_cast<int>(0u - bits) : v;
    }
    // The loop lets 2147483648 through because "-2147483648" is a valid int; without the minus
    // sign it is refused on the next line.
    if (negative) return static_cast<int>(-value);
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// Walks the lines with parseLine() and stops at the first match, so later lines are never decoded.
// A missing key gives no value, an empty one an empty string.
std::optional<QString> IniFile::readValue(const QByteArray& input, const QString& section, const QString& key) {
    QByteArrayView bytes(input);
    if (bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(bytes)) bytes = bytes.sliced(3);
    // The encoding is the whole file's; a line break never splits a UTF-8 sequence, so each
    // line decodes on its own.
    const bool utf8 = isValidUtf8(bytes);
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    // With `<=` the piece after the last line break, even an empty one, passes as a line; `end +
    // 1` then goes beyond size() and ends the loop.
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QByteArrayView raw = bytes.sliced(start, end - start);
        const Line line = parseLine(decodeAs(raw, utf8));
        if (line.isSection) {
            // Only the first matching section counts.
            if (inSection) return std::nullopt;
            inSection = line.section.compare(wantedSection, Qt::CaseInsensitive) == 0;
        } else if (inSection && line.isKey && line.key.compare(wantedKey, Qt::CaseInsensitive) == 0) {
            const QString t = line.text.trimmed();
            return stripQuotes(t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed());
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Classifies one line and keeps its text untouched for writing back. A '[' decides before any '='
// does: "[a=b]" is a section header. A header without ']' takes the rest of the line as its name,
// and a line starting with '=' has no key.
IniFile::Line IniFile::parseLine(const QString& text) {
    Line line;
    line.text = text;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        line.isSection = true;
        line.section = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    } else if (!t.startsWith(QLatin1Char(';'))) {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq > 0) {
            line.isKey = true;
            line.key = t.left(eq).trimmed();
        }
    }
    return line;
}

IniFile::IniFile(const QString& path, qint64 maxBytes) : path_(path) {
    // Read whole: a write keeps every line, so nothing may be left behind.
    QByteArray bytes;
    readStatus_ = FileIo::readRegularFile(path, maxBytes, bytes);
    if (readStatus_ != FileIo::ReadStatus::Ok) return;
    // fromBytes() knows neither the path nor the read status; both must be filled in before the
    // assignment replaces every member of this object.
    IniFile parsed = fromBytes(bytes);
    parsed.path_ = path;
    parsed.loaded_ = true;
    parsed.readStatus_ = readStatus_;
    *this = std::move(parsed);
}

IniFile IniFile::fromBytes(const QByteArray& input) {
    IniFile ini;
    QByteArray bytes = input;
    // A byte-order mark counts only in front of UTF-8; in a Windows-1252 file those are
    // three characters of the first line and stay with it.
    ini.bom_ = bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(bytes);
    if (ini.bom_) bytes.remove(0, 3);
    const QString text = decodeText(bytes, &ini.utf8_);
    if (text.contains(QLatin1String("\r\n"))) ini.eol_ = QStringLiteral("\r\n");
    QStringList raw = text.split(QLatin1Char('\n'));
    ini.endsWithEol_ = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    // split() gives an empty piece after a final line break: "a\n" becomes "a" and "", and empty
    // text becomes one "". Dropping it leaves one line and none.
    if (ini.endsWithEol_) raw.removeLast();
    ini.lines_.reserve(static_cast<size_t>(raw.size()));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString& l = raw[i];
        // Only a line break's own CR goes; a last line without a break keeps its bytes.
        const bool broken = i + 1 < raw.size() || ini.endsWithEol_;
        if (broken && l.endsWith(QLatin1Char('\r'))) l.chop(1);
        ini.lines_.push_back(parseLine(l));
    }
    ini.loaded_ = true;
    return ini;
}

QByteArray IniFile::toBytes() const {
    QString text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].text;
        // The last line gets a break only when endsWithEol_ says so; an unedited file without a
        // final break stays without it.
        if (i + 1 < lines_.size() || endsWithEol_) text += eol_;
    }
    if (!utf8_) {
        bool ok = false;
        const QByteArray cp = encodeWindows1252(text, &ok);
        // Once an edit has removed the bytes that made the file invalid UTF-8, the rest
        // would be read back as UTF-8 and change meaning ("\xC3\xA9" is two letters in
        // Windows-1252, one in UTF-8); such a text is written as UTF-8 instead.
        const bool misread = isValidUtf8(cp) && std::any_of(cp.begin(), cp.end(), [](char c) { return c & 0x80; });
        if (ok && !misread) return cp;
    }
    return bom_ ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : text.toUtf8();
}

int IniFile::findSection(const QString& section) const {
    const QString s = section.trimmed();
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && lines_[i].section.compare(s, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Comments and blank lines up to the next header count as part of the section; for the last
// section the result is lines_.size().
int IniFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < static_cast<int>(lines_.size()) && !lines_[static_cast<size_t>(i)].isSection) ++i;
    return i;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0) return -1;
    const QString k = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& l = lines_[static_cast<size_t>(i)];
        if (l.isKey && l.key.compare(k, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const { return findKey(section, key) >= 0; }

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : lines_)
        if (l.isSection) out << l.section;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    const int header = findSection(section);
    if (header < 0) return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[static_cast<size_t>(i)].isKey) out << lines_[static_cast<size_t>(i)].key;
    return out;
}

// `def` stands in only for a missing key; a key with nothing after '=' gives an empty string.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const int i = findKey(section, key);
    if (i < 0) return def;
    const QString t = lines_[static_cast<size_t>(i)].text.trimmed();
    return stripQuotes(t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed());
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const int i = findKey(section, key);
    if (i < 0) return def;
    return parseInteger(readString(section, key)).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    // Any integer but 0 is true. A word such as "yes" is no integer and gives `def`.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // Line breaks inside a value would make new lines of the file.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key.trimmed() + QLatin1Char('=') + v;
    const int existing = findKey(section, key);
    if (existing >= 0) {
        lines_[static_cast<size_t>(existing)] = parseLine(line);
        return;
    }
    int header = findSection(section);
    if (header < 0) {
        // A blank line sets the new section apart from the text before it, unless the file is
        // empty or already ends in one.
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) lines_.push_back(parseLine(QString()));
        lines_.push_back(parseLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        lines_.push_back(parseLine(line));
        endsWithEol_ = true;
        return;
    }
    // After the last non-blank line of the section, so a blank line before the next one stays.
    int at = sectionEnd(header);
    while (at > header + 1 && lines_[static_cast<size_t>(at - 1)].text.trimmed().isEmpty()) --at;
    // With [A], x=1, a blank line and [B], sectionEnd() gives 3 and the loop steps back to 2, so
    // the new key lands right below x=1.
    lines_.insert(lines_.begin() + at, parseLine(line));
    // Tested after the insertion: the new line is now the last one.
    if (at == static_cast<int>(lines_.size()) - 1) endsWithEol_ = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

// Removes the first match only; a second line with the same key would then be the one found.
void IniFile::deleteKey(const QString& section, const QString& key) {
    const int i = findKey(section, key);
    if (i >= 0) lines_.erase(lines_.begin() + i);
}

void IniFile::eraseSection(const QString& section) {
    const int header = findSection(section);
    if (header < 0) return;
    lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
}

bool IniFile::save() const { return saveAs(path_); }

bool IniFile::saveAs(const QString& path, QString* error) const {
    return FileIo::writeAtomically(path, toBytes(), error);
}
