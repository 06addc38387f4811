#pragma once
#include <QString>
#include <functional>

// Opens a web or "mailto:" link with the desktop's own handler. The result is not
// reported: a link nobody handles simply opens nothing. Tests install a hook that
// receives the link instead.
namespace Shell {
using OpenHook = std::function<void(const QString& link)>;
void setOpenHook(OpenHook hook);
void openLink(const QString& link);
}  // namespace Shell
