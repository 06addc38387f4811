// INI texts from anywhere (skin definitions, language and settings files).
#include <cstdint>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini = IniFile::fromBytes(bytes);
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) {
            (void)ini.readInteger(section, key, 7);
            // The one-key reader of the language list finds what the document finds.
            if (IniFile::readValue(bytes, section, key) != ini.readString(section, key)) __builtin_trap();
        }
    if (!ini.valueExists(QStringLiteral("Main"), QStringLiteral("Language")) &&
        IniFile::readValue(bytes, QStringLiteral("Main"), QStringLiteral("Language")))
        __builtin_trap();
    // Writing once normalises line ends; writing again must change nothing more.
    const QByteArray once = ini.toBytes();
    if (IniFile::fromBytes(once).toBytes() != once) __builtin_trap();
    // A plain value written is read back, whatever else the file holds.
    ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("v42"));
    ini.writeInteger(QStringLiteral("Main"), QStringLiteral("Left"), -17);
    const IniFile back = IniFile::fromBytes(ini.toBytes());
    if (back.readString(QStringLiteral("fuzz"), QStringLiteral("key")) != QLatin1String("v42") ||
        back.readInteger(QStringLiteral("MAIN"), QStringLiteral("left"), 0) != -17)
        __builtin_trap();
    return 0;
}
