// The table status codes of the engine interface: the TBL codes that the
// dictionary and rule-base operations answer and leave as a session's
// status, their names and messages, and the hook through which a caller
// shows a code to the user. They are the tables' own (storage/TableStatus.h);
// this header hands them on so that a caller above the engine includes
// engine headers only.
#pragma once

#include "storage/TableStatus.h"
