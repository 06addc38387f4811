#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/FileIo.h"

// An INI text file read and written by the classic profile rules:
// - section and key names match without regard to letter case; the first match wins;
// - blanks around names and values are trimmed, and one pair of matching quotes
//   ('...' or "...") around a value is removed;
// - lines starting with ';' are comments; lines without '=' hold no key;
// - a write updates the first matching key in place, or appends the key to its section,
//   or appends the section at the end; every other line stays as it was.
// Text is read as UTF-8 when the bytes are valid UTF-8, else as Windows-1252, and written
// back in the same encoding (UTF-8 when a new text does not fit Windows-1252).
class IniFile {
public:
    IniFile() = default;
    // Reads `path`; a missing or unreadable file gives an empty document. Only a regular
    // file of at most `maxBytes` is read: anything else counts as unreadable.
    explicit IniFile(const QString& path, qint64 maxBytes = FileIo::kMaxTextFileBytes);

    static IniFile fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    const QString& path() const { return path_; }
    // Whether the file existed and was read when this object was made.
    bool loaded() const { return loaded_; }
    // How reading the file went (Missing for a document not read from a file).
    FileIo::ReadStatus readStatus() const { return readStatus_; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Decimal with an optional sign, or hexadecimal behind "0x"; anything else gives `def`.
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Writes the document to `path()` (or `path`) atomically; false when that fails, and
    // the old file is then as it was.
    bool save() const;
    bool saveAs(const QString& path, QString* error = nullptr) const;

    // The value of one key straight from a file's bytes, by the rules above, without making
    // a document of the whole text: for a listing that needs one key of many files.
    static std::optional<QString> readValue(const QByteArray& bytes, const QString& section, const QString& key);

    // The integer rule on its own, for other readers of the same format.
    static std::optional<int> parseInteger(const QString& text);
    // Text decoding of the format: UTF-8 when valid, else Windows-1252.
    static QString decodeText(const QByteArray& bytes, bool* wasUtf8 = nullptr);
    static QByteArray encodeWindows1252(const QString& text, bool* ok);

private:
    struct Line {
        QString text;      // the line as read (without its line break)
        QString section;   // for a section header: the trimmed name
        QString key;       // for a key line: the trimmed key
        bool isSection = false;
        bool isKey = false;
    };
    static Line parseLine(const QString& text);
    static QString decodeAs(QByteArrayView bytes, bool utf8);
    // Index of the header line of the first matching section, or -1.
    int findSection(const QString& section) const;
    // One past the last line belonging to the section whose header is at `header`.
    int sectionEnd(int header) const;
    int findKey(const QString& section, const QString& key) const;

    QString path_;
    bool loaded_ = false;
    FileIo::ReadStatus readStatus_ = FileIo::ReadStatus::Missing;
    bool utf8_ = true;
    bool bom_ = false;  // a UTF-8 byte-order mark, kept on writing
    QString eol_ = QStringLiteral("\n");
    bool endsWithEol_ = true;
    std::vector<Line> lines_;
};
