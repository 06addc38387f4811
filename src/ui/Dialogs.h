#pragma once
#include <QString>
#include <functional>

class QWidget;

// The program's own message boxes. Tests install a hook that receives the text
// instead of a modal box appearing.
namespace Dialogs {
using MessageHook = std::function<void(const QString& title, const QString& text)>;
void setMessageHook(MessageHook hook);
void showMessage(QWidget* parent, const QString& title, const QString& text);
// The same box without waiting for it: for news that comes at no action of the user's
// (the hook receives it like a message).
void showNotice(QWidget* parent, const QString& title, const QString& text);
// The settings-file dialogs. A test hook answers in place of the dialog: it gets whether
// the dialog saves and returns the chosen path, or an empty text for "cancelled".
using FileHook = std::function<QString(bool save)>;
void setFileHook(FileHook hook);
// SD1: "Untitled", ".orv" appended when missing, asks before overwriting.
QString askSaveSettingsFile(QWidget* parent);
// OD1: the chosen file need not exist.
QString askOpenSettingsFile(QWidget* parent);
// Where both dialogs open: the folder of the last file opened or saved in this session,
// else the user's home folder.
QString settingsFolder();
// The standard report of an error that reached an event handler; the program goes on.
void showException(QWidget* parent, const QString& text);
}  // namespace Dialogs
