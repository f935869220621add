// Every member of these records is inline; this file makes the header
// compile on its own.
#include "storage/dictionaries/EngineRecords.h"
