/*
 * Asks the account database for the user's name and falls back step by step: full name, account
 * name, then getlogin().
 */
#include "platform/OwnerName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString currentOwnerName() {
    struct passwd pw {};
    struct passwd* result = nullptr;
    // The strings in `pw` point into this buffer, so it must outlive their use.
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result) {
        // The full name is the first comma-separated field of the GECOS entry.
        const QString gecos = QString::fromLocal8Bit(pw.pw_gecos ? pw.pw_gecos : "");
        const QString full = gecos.section(QLatin1Char(','), 0, 0).trimmed();
        if (!full.isEmpty()) return full;
        if (pw.pw_name && *pw.pw_name) return QString::fromLocal8Bit(pw.pw_name);
    }
    const char* login = getlogin();
    return login ? QString::fromLocal8Bit(login) : QString();
}
