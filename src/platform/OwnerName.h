#pragma once
#include <QString>

// The user's full name from the account database, else the login name; empty when neither is known.
QString currentOwnerName();
