/*
 * Defines the logging categories, each with QtInfoMsg as its lowest enabled level unless rules say
 * otherwise.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcSkins, "orvanta.skins", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "orvanta.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLang, "orvanta.lang", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSound, "orvanta.sound", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDesktop, "orvanta.desktop", QtInfoMsg)
