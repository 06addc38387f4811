#pragma once
#include <QString>

#include "options/ClockOptions.h"
#include "face/DialRect.h"

// Reads the skin's preferred options and dial rectangle from "Defs.ini" in the skin
// folder (any letter case). A missing key or a non-number gives the key's default; a list
// position outside its submenu stops the reading there, leaving that submenu without a
// selection and the later keys as they were. Returns false, changing nothing, when the
// file does not exist; the caller then runs no layer steps.
bool readSkinDefinitions(const QString& skinFolder, ClockOptions& options, DialRect& dial);

