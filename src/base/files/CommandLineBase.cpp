/*
 * Supplies default parsing that reads no argument text and only advances the position by one.
 */
#include "base/files/CommandLineBase.h"

CCommandLineBase::~CCommandLineBase() { values_.RemoveAll(); }

bool CCommandLineBase::ParseArgument(int32_t count, const CRefString* arguments,
                                     int32_t& position) {
  (void)count;
  (void)arguments;
  ++position;
  return true;
}
