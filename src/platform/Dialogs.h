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
// The standard report of an error that reached an event handler; the program goes on.
void showException(QWidget* parent, const QString& text);
}  // namespace Dialogs
