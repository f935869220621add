// Every member of these records is inline; this file makes the header
// compile on its own.
#include "model/EngineRecords.h"
