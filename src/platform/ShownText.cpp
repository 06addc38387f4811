#include "platform/ShownText.h"

#include <vector>

namespace {
constexpr char16_t kPdf = 0x202C;  // ends an embedding or override
constexpr char16_t kFsi = 0x2068;
constexpr char16_t kPdi = 0x2069;  // ends an isolate

bool opensEmbedding(char16_t c) { return c == 0x202A || c == 0x202B || c == 0x202D || c == 0x202E; }
bool opensIsolate(char16_t c) { return c >= 0x2066 && c <= 0x2068; }
}  // namespace

QString shownText(const QString& fromFile) {
    QString out;
    out.reserve(fromFile.size() + 2);
    // What is open, innermost last: true for an isolate.
    std::vector<bool> open;
    bool directional = false;
    for (const QChar qc : fromFile) {
        const char16_t c = qc.unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            out += QLatin1Char(' ');
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (opensEmbedding(c) || opensIsolate(c)) {
            directional = true;
            open.push_back(opensIsolate(c));
            out += qc;
        } else if (c == kPdf || c == kPdi) {
            directional = true;
            // A closer without its opener would close what lies around the text: dropped.
            if (open.empty() || open.back() != (c == kPdi)) continue;
            open.pop_back();
            out += qc;
        } else {
            out += qc;
        }
    }
    if (!directional) return out;
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += QChar(*it ? kPdi : kPdf);
    return QChar(kFsi) + out + QChar(kPdi);
}
