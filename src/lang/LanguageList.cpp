#include "lang/LanguageList.h"

#include <QDir>
#include <QLocale>

#include "lang/LanguageFile.h"
#include "options/ClockModel.h"

LanguageList::LanguageList(ClockModel& model, QObject* parent) : QObject(parent), model_(model) {}

QString languageOfLocale(const QString& lcAll, const QString& lcMessages, const QString& lang) {
    QString name = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    // "de_DE.UTF-8@euro": the language is what comes before the territory, codeset and modifier.
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")) return QString();
    const QLocale::Language language = QLocale(name).language();
    if (language == QLocale::C || language == QLocale::AnyLanguage || language == QLocale::English) return QString();
    return QLocale::languageToString(language);
}

void LanguageList::findLanguageFiles(const QString& programFolder, const QString& preferred) {
    entries_ = QStringList{defaultEntry()};
    files_ = QStringList{defaultEntry()};

    // Files only: a directory that happens to be called "x.lang" is no language. Sorted by
    // name, so that the list and the stored index mean the same on every run.
    const QDir folder(programFolder);
    // Picked by name here rather than by a name filter, whose pattern engine would be loaded
    // at every start for this one test.
    const QFileInfoList found = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : found) {
        if (!info.fileName().endsWith(QStringLiteral(".lang"), Qt::CaseInsensitive)) continue;
        const QString path = info.absoluteFilePath();
        files_ << path;
        entries_ << readLanguageName(path);
    }

    const int stored = model_.options().LanguageIndex;
    int selected = stored >= 0 && stored < entries_.size() ? stored : -1;
    if (!preferred.isEmpty())
        for (int i = 1; i < files_.size(); ++i)
            if (QFileInfo(files_[i]).completeBaseName().compare(preferred, Qt::CaseInsensitive) == 0) selected = i;
    emit listChanged(entries_, selected);
    choose(selected);
}

int LanguageList::selectedIndex() const {
    // The model keeps the choice: a name for a listed entry, none for no choice.
    const ClockOptions& o = model_.options();
    return o.LanguageName.isEmpty() || o.LanguageIndex < 0 || o.LanguageIndex >= entries_.size() ? -1
                                                                                                  : o.LanguageIndex;
}

void LanguageList::choose(int index) {
    const bool listed = index >= 0 && index < entries_.size();
    // Nothing selected reads a file that does not exist here, i.e. the built-in texts;
    // entry 0 names no file either.
    texts_ = listed && index > 0 ? readLanguageFile(files_[index]) : builtInTexts();
    model_.edit([&](ClockOptions& o) {
        o.LanguageIndex = listed ? index : 0;
        o.LanguageName = listed ? entries_[index] : QString();
    });
    emit applied(texts_);
}
